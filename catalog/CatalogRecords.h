// A log's record for data platforms that index well logs, built from its catalog rows: one JSON
// object on one line (with its line feed) in the shape of a WellLog record, so that a loader
// into such a platform needs no LAS reader of its own:
//
//   {"Source": path, "Format": "las", "Status": "loaded", "FirstMessage": ..., "Line": ...,
//    "Wellbore": {"UWI", "Name", "Operator", "Field", "Country", "Province", "County",
//                 "Latitude", "Longitude", "LatitudeText", "LongitudeText", "X", "XUnit", "Y",
//                 "YUnit", "GeodeticDatum", "HorizontalCRS", "ElevationKB", "ElevationDF",
//                 "ElevationGL", "Elevation", "ElevationUnit", "TotalDepth"},
//    "Name", "ServiceCompany", "LogDate", "TopMeasuredDepth", "BottomMeasuredDepth",
//    "SamplingInterval", "NullValue", "DepthUnit", "DepthUnitText",
//    "Curves": [{"Mnemonic", "CurveUnit", "CanonicalUnit", "LogCurveFamily", "Description",
//                "Kind", "DataSet", "TopDepth", "BaseDepth", "NumberOfColumns", "SamplesRead",
//                "NullCount", "NonNullCount", "Min", "Max", "Mean", "StdDev", "P10", "P50",
//                "P90", "DistinctValues"}]}
//
// A value the file does not give is null. The measured depths are the curves' first and last
// depths holding a value when the data were read, else the header's STRT and STOP in increasing
// order; the sampling interval is STEP's magnitude.
#pragma once

#include <string>

#include "catalog/CatalogRows.h"

namespace lasload_catalog {

std::string RecordLine(const FileRows& rows);

}  // namespace lasload_catalog
