~VERSION INFORMATION
 VERS.                 1.2:   CWLS LOG ASCII STANDARD -VERSION 1.2
 WRAP.                  NO:   ONE LINE PER DEPTH STEP
~WELL INFORMATION BLOCK
#MNEM.UNIT       DATA TYPE    INFORMATION
#---------    -------------   ------------------------------
 STRT.M        1200.0000:
 STOP.M        1202.0000:
 STEP.M           0.5000:
 NULL.         -999.2500:
 COMP.             COMPANY:   EXAMPLE PETROLEUM
 WELL.                WELL:   EXAMPLE 7-89
 FLD .               FIELD:   SOUTH FIELD
 LOC .            LOCATION:   07-89-012-03W5
 PROV.            PROVINCE:   ALBERTA
 SRVC.     SERVICE COMPANY:   EXAMPLE LOGGING
 DATE.            LOG DATE:   2026-05-20
~CURVE INFORMATION
 DEPT.M                       :  1  DEPTH
 GR  .GAPI                    :  2  GAMMA RAY
 CALI.MM                      :  3  CALIPER
 RHOB.K/M3                    :  4  BULK DENSITY
 NPHI.V/V                     :  5  NEUTRON POROSITY
~PARAMETER INFORMATION
 BHT .DEGC            35.5000:   BOTTOM HOLE TEMPERATURE
 BS  .MM             200.0000:   BIT SIZE
~Other information
 Logged with a 1.2 header: the description comes before the colon, the value after it.
~A  DEPTH     GR       CALI     RHOB     NPHI
1200.000   62.500  203.100 2480.000    0.280
1200.500   70.250  204.800 2495.500    0.265
1201.000   88.000  -999.25 2540.250    0.210
1201.500   91.750  206.200 2562.000    0.195
1202.000   79.125  205.000 2521.750    0.232
