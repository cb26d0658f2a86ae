// Small LAS files for the LasText tests: a 2.0 file, a 1.2 file whose ~W items give the value
// after the colon, a LAS 3.0 file (CRLF) with a parameter holding a format and an association,
// and a wrapped 2.0 file.
#pragma once

#include <string>

namespace lastext_test {

inline const std::string kLas20 =
    "~VERSION INFORMATION\n"
    " VERS.                 2.0 :   CWLS LOG ASCII STANDARD -VERSION 2.0\n"
    " WRAP.                  NO :   ONE LINE PER DEPTH STEP\n"
    "~WELL INFORMATION\n"
    "#MNEM.UNIT      DATA                  DESCRIPTION\n"
    " STRT.M              1200.0000 :   START DEPTH\n"
    " STOP.M              1201.0000 :   STOP DEPTH\n"
    " STEP.M                 0.5000 :   STEP\n"
    " NULL.               -999.2500 :   NULL VALUE\n"
    " UWI .      100123401234W500   :   UNIQUE WELL ID\n"
    "~CURVE INFORMATION\n"
    " DEPT.M                        :   1  DEPTH\n"
    " GR  .GAPI                     :   2  GAMMA RAY\n"
    "~PARAMETER INFORMATION\n"
    " BHT .DEGC             35.5000 :   BOTTOM HOLE TEMPERATURE\n"
    "~A  DEPTH     GR\n"
    "1200.000   62.500\n"
    "1200.500 -999.250\n"
    "1201.000 -999.25\n";

// Of the well items only COMP has its value after the colon; STRT, STOP, STEP and NULL have theirs
// before it, so the side depends on the item.
inline const std::string kLas12 =
    "~VERSION INFORMATION\n"
    " VERS.                 1.2:   CWLS LOG ASCII STANDARD -VERSION 1.2\n"
    " WRAP.                  NO:   ONE LINE PER DEPTH STEP\n"
    "~WELL INFORMATION BLOCK\n"
    " STRT.M        1200.0000:\n"
    " STOP.M        1201.0000:\n"
    " STEP.M           0.5000:\n"
    " NULL.         -999.2500:\n"
    " COMP.             COMPANY:   EXAMPLE PETROLEUM\n"
    "~CURVE INFORMATION\n"
    " DEPT.M                       :  1  DEPTH\n"
    " GR  .GAPI                    :  2  GAMMA RAY\n"
    "~A  DEPTH     GR\n"
    "1200.000   62.500\n"
    "1200.500 -999.250\n"
    "1201.000 -999.25\n";

// The value of TIME holds colons itself, so its first colon does not end it. STRT has neither a
// format nor an association, which lets a test add either one.
inline const std::string kLas30 =
    "~Version\r\n"
    "VERS.   3.0   : CWLS LOG ASCII STANDARD - VERSION 3.0\r\n"
    "WRAP.   NO    : ONE LINE PER DEPTH STEP\r\n"
    "DLM .   COMMA : DELIMITING CHARACTER\r\n"
    "~Well\r\n"
    "STRT.M     1500.0   : START\r\n"
    "STOP.M     1501.0   : STOP\r\n"
    "STEP.M     0.5      : STEP\r\n"
    "NULL.      -999.25  : NULL VALUE\r\n"
    "TIME.      12:30:00 : LOG TIME {hh:mm:ss}\r\n"
    "~Log_Parameter\r\n"
    "BHT .DEGC  35.5     : BOTTOM HOLE TEMP {F} | Run[1]\r\n"
    "~Log_Definition\r\n"
    "DEPT.M              : DEPTH {F}\r\n"
    "GR  .GAPI           : GAMMA RAY {F}\r\n"
    "~Log_Data | Log_Definition\r\n"
    "1500.0,-999.25\r\n"
    "1500.5,  45.0\r\n"
    "1501.0,-999.250\r\n";

// Four curves take two lines a step: the depth alone, then A, B and C. The last step has a tab
// between two nulls, which has to survive a change of the null. Two blanks follow 2.0, so a null
// one character wider than -999.2500 can take one of them.
inline const std::string kWrapped =
    "~VERSION INFORMATION\n"
    " VERS.   2.0 : CWLS LOG ASCII STANDARD -VERSION 2.0\n"
    " WRAP.   YES : MULTIPLE LINES PER DEPTH STEP\n"
    "~WELL INFORMATION\n"
    " STRT.M   1200.0 : START\n"
    " STOP.M   1201.0 : STOP\n"
    " STEP.M   0.5    : STEP\n"
    " NULL.    -999.25 : NULL\n"
    "~CURVE INFORMATION\n"
    " DEPT.M  : DEPTH\n"
    " A   .   : A\n"
    " B   .   : B\n"
    " C   .   : C\n"
    "~A\n"
    "1200.0\n"
    " -999.25  1.5 -999.250\n"
    "1200.5\n"
    " 2.0  -999.2500  3.0\n"
    "1201.0\n"
    " -999.25\t-999.25 4.0\n";

}  // namespace lastext_test
