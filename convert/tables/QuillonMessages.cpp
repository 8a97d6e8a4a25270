// Body layouts of the supported messages. One table per layout; messages that
// share a layout share the table. A type-200 row opens the repeated group and
// the type-201 row closes it; nothing follows a group.
#include "QuillonMessages.h"

namespace {

// ALMANAC
const FieldDescriptor kALMANACFields[] = {
    {200, 4, "%lu"},  {22, 4, "%lu"},   {22, 4, "%lu"},   {24, 8, "%0.1f"}, {24, 8, "%0.6e"},
    {24, 8, "%0.8e"}, {24, 8, "%0.7e"}, {24, 8, "%0.7e"}, {24, 8, "%0.8e"}, {24, 8, "%0.8e"},
    {24, 8, "%0.8e"}, {24, 8, "%0.8e"}, {24, 8, "%0.7e"}, {24, 8, "%0.8e"}, {22, 4, "%lu"},
    {22, 4, "%lu"},   {22, 4, "%lu"},   {1, 4, ""},       {201, 0, ""},     {0, 0, ""},
};

// AVEPOS
const FieldDescriptor kAVEPOSFields[] = {
    {24, 8, "%0.11f"}, {24, 8, "%0.11f"}, {24, 8, "%0.9f"}, {23, 4, "%0.4f"}, {23, 4, "%0.4f"},
    {23, 4, "%0.4f"},  {111, 4, ""},      {22, 4, "%lu"},   {22, 4, "%lu"},   {0, 0, ""},
};

// BESTGNSSPOS, BESTGPSPOS, BESTPOS, MARKPOS, MARK2POS, PPPPOS, PSRPOS, RTKPOS
const FieldDescriptor kBESTGNSSPOSFields[] = {
    {115, 4, ""},     {112, 4, ""},     {24, 8, "%0.11f"}, {24, 8, "%0.11f"}, {24, 8, "%0.4f"},
    {23, 4, "%0.4f"}, {106, 4, ""},     {23, 4, "%0.4f"},  {23, 4, "%0.4f"},  {23, 4, "%0.4f"},
    {6, 4, ""},       {23, 4, "%0.3f"}, {23, 4, "%0.3f"},  {3, 1, "%u"},      {3, 1, "%u"},
    {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},      {12, 1, "%02x"},   {12, 1, "%x"},
    {12, 1, "%02x"},  {0, 0, ""},
};

// BESTUTM
const FieldDescriptor kBESTUTMFields[] = {
    {115, 4, ""},     {112, 4, ""},     {22, 4, "%lu"},   {5, 4, ""},       {24, 8, "%0.4f"},
    {24, 8, "%0.4f"}, {24, 8, "%0.4f"}, {23, 4, "%0.4f"}, {106, 4, ""},     {23, 4, "%0.4f"},
    {23, 4, "%0.4f"}, {23, 4, "%0.4f"}, {6, 4, ""},       {23, 4, "%0.3f"}, {23, 4, "%0.3f"},
    {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},
    {12, 1, "%02x"},  {12, 1, "%x"},    {12, 1, "%02x"},  {0, 0, ""},
};

// BESTVEL, PSRVEL
const FieldDescriptor kBESTVELFields[] = {
    {115, 4, ""},     {112, 4, ""},     {23, 4, "%0.3f"}, {23, 4, "%0.3f"}, {24, 8, "%0.4f"},
    {24, 8, "%0.6f"}, {24, 8, "%0.4f"}, {23, 4, "%0.1f"}, {0, 0, ""},
};

// BESTXYZ, PSRXYZ, RTKXYZ
const FieldDescriptor kBESTXYZFields[] = {
    {115, 4, ""},     {112, 4, ""},     {24, 8, "%0.4f"}, {24, 8, "%0.4f"}, {24, 8, "%0.4f"},
    {23, 4, "%0.4f"}, {23, 4, "%0.4f"}, {23, 4, "%0.4f"}, {115, 4, ""},     {112, 4, ""},
    {24, 8, "%0.4f"}, {24, 8, "%0.4f"}, {24, 8, "%0.4f"}, {23, 4, "%0.4f"}, {23, 4, "%0.4f"},
    {23, 4, "%0.4f"}, {6, 4, ""},       {23, 4, "%0.3f"}, {23, 4, "%0.3f"}, {23, 4, "%0.3f"},
    {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},
    {12, 1, "%02x"},  {12, 1, "%x"},    {12, 1, "%02x"},  {0, 0, ""},
};

// BSLNXYZ, MATCHEDXYZ
const FieldDescriptor kBSLNXYZFields[] = {
    {115, 4, ""},     {112, 4, ""},     {24, 8, "%0.4f"}, {24, 8, "%0.4f"}, {24, 8, "%0.4f"},
    {23, 4, "%0.4f"}, {23, 4, "%0.4f"}, {23, 4, "%0.4f"}, {6, 4, ""},       {3, 1, "%u"},
    {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},     {12, 1, "%02x"},
    {12, 1, "%x"},    {12, 1, "%02x"},  {0, 0, ""},
};

// CLOCKMODEL
const FieldDescriptor kCLOCKMODELFields[] = {
    {103, 4, ""},     {22, 4, "%lu"},   {25, 4, "%0.3f"}, {25, 4, "%0.3f"}, {24, 8, "%0.9e"},
    {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"},
    {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"},
    {24, 8, "%0.9e"}, {24, 8, "%0.3f"}, {24, 8, "%0.9e"}, {1, 4, ""},       {0, 0, ""},
};

// CLOCKSTEERING
const FieldDescriptor kCLOCKSTEERINGFields[] = {
    {104, 4, ""},     {116, 4, ""},     {22, 4, "%lu"},   {24, 8, "%0.9f"}, {24, 8, "%0.9f"},
    {23, 4, "%0.9f"}, {24, 8, "%0.3f"}, {24, 8, "%0.3f"}, {0, 0, ""},
};

// ECUTOFF
const FieldDescriptor kECUTOFFFields[] = {
    {23, 4, "%0.3f"},
    {0, 0, ""},
};

// GALEPHEMERIS
const FieldDescriptor kGALEPHEMERISFields[] = {
    {22, 4, "%lu"}, {1, 4, ""},    {1, 4, ""},     {3, 1, "%u"},  {3, 1, "%u"},   {3, 1, "%u"},
    {3, 1, "%u"},   {3, 1, "%u"},  {3, 1, "%u"},   {3, 1, "%u"},  {3, 1, "%u"},   {22, 4, "%lu"},
    {22, 4, "%lu"}, {24, 8, "%e"}, {24, 8, "%e"},  {24, 8, "%e"}, {24, 8, "%e"},  {24, 8, "%e"},
    {24, 8, "%e"},  {24, 8, "%e"}, {24, 8, "%e"},  {24, 8, "%e"}, {24, 8, "%e"},  {24, 8, "%e"},
    {24, 8, "%e"},  {24, 8, "%e"}, {24, 8, "%e"},  {24, 8, "%e"}, {22, 4, "%lu"}, {24, 8, "%e"},
    {24, 8, "%e"},  {24, 8, "%e"}, {22, 4, "%lu"}, {24, 8, "%e"}, {24, 8, "%e"},  {24, 8, "%e"},
    {24, 8, "%e"},  {24, 8, "%e"}, {0, 0, ""},
};

// GLOEPHEMERIS
const FieldDescriptor kGLOEPHEMERISFields[] = {
    {18, 2, "%u"},  {18, 2, "%u"},  {3, 1, "%u"},   {3, 1, "%u"},   {18, 2, "%u"},  {22, 4, "%lu"},
    {22, 4, "%lu"}, {18, 2, "%u"},  {3, 1, "%u"},   {3, 1, "%u"},   {22, 4, "%lu"}, {22, 4, "%lu"},
    {24, 8, "%e"},  {24, 8, "%e"},  {24, 8, "%e"},  {24, 8, "%e"},  {24, 8, "%e"},  {24, 8, "%e"},
    {24, 8, "%e"},  {24, 8, "%e"},  {24, 8, "%e"},  {24, 8, "%e"},  {24, 8, "%e"},  {24, 8, "%e"},
    {22, 4, "%lu"}, {22, 4, "%lu"}, {22, 4, "%lu"}, {22, 4, "%lu"}, {22, 4, "%lu"}, {0, 0, ""},
};

// GLORAWEPHEM
const FieldDescriptor kGLORAWEPHEMFields[] = {
    {18, 2, "%u"},   {18, 2, "%u"}, {22, 4, "%lu"}, {22, 4, "%lu"}, {25, 4, "%0.3f"},
    {200, 4, "%lu"}, {12, 11, ""},  {3, 1, "%u"},   {201, 0, ""},   {0, 0, ""},
};

// GPSEPHEM
const FieldDescriptor kGPSEPHEMFields[] = {
    {22, 4, "%lu"},   {24, 8, "%0.1f"}, {22, 4, "%lu"},   {22, 4, "%lu"},   {22, 4, "%lu"},
    {22, 4, "%lu"},   {22, 4, "%lu"},   {24, 8, "%0.1f"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"},
    {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"},
    {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"},
    {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {22, 4, "%lu"},   {24, 8, "%0.1f"},
    {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.5f"}, {1, 4, ""},
    {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {0, 0, ""},
};

// HEADING
const FieldDescriptor kHEADINGFields[] = {
    {115, 4, ""},     {112, 4, ""},     {23, 4, "%0.9f"}, {23, 4, "%0.9f"}, {23, 4, "%0.9f"},
    {23, 4, "%0.1f"}, {23, 4, "%0.9f"}, {23, 4, "%0.9f"}, {6, 4, ""},       {3, 1, "%u"},
    {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},     {12, 1, "%02x"},
    {12, 1, "%x"},    {12, 1, "%02x"},  {0, 0, ""},
};

// HEADING2
const FieldDescriptor kHEADING2Fields[] = {
    {115, 4, ""},     {112, 4, ""},     {23, 4, "%0.9f"}, {23, 4, "%0.9f"}, {23, 4, "%0.9f"},
    {23, 4, "%0.1f"}, {23, 4, "%0.9f"}, {23, 4, "%0.9f"}, {6, 4, ""},       {6, 4, ""},
    {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},
    {12, 1, "%02x"},  {12, 1, "%x"},    {12, 1, "%02x"},  {0, 0, ""},
};

// INSCOV, INSCOVS
const FieldDescriptor kINSCOVFields[] = {
    {22, 4, "%lu"},    {24, 8, "%0.9f"},  {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"},
    {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"},
    {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"},
    {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"},
    {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"},
    {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {24, 8, "%0.16f"}, {0, 0, ""},
};

// INSPVA, INSPVAS
const FieldDescriptor kINSPVAFields[] = {
    {22, 4, "%lu"},   {24, 8, "%0.9f"}, {24, 8, "%0.9f"}, {24, 8, "%0.9f"}, {24, 8, "%0.9f"},
    {24, 8, "%0.9f"}, {24, 8, "%0.9f"}, {24, 8, "%0.9f"}, {24, 8, "%0.9f"}, {24, 8, "%0.9f"},
    {24, 8, "%0.9f"}, {108, 4, ""},     {0, 0, ""},
};

// INSSPD
const FieldDescriptor kINSSPDFields[] = {
    {22, 4, "%lu"},   {24, 8, "%0.9f"}, {24, 8, "%0.9f"}, {24, 8, "%0.9f"},
    {24, 8, "%0.9f"}, {108, 4, ""},     {0, 0, ""},
};

// IONUTC
const FieldDescriptor kIONUTCFields[] = {
    {24, 8, "%0.15e"}, {24, 8, "%0.15e"}, {24, 8, "%0.15e"}, {24, 8, "%0.15e"}, {24, 8, "%0.15e"},
    {24, 8, "%0.15e"}, {24, 8, "%0.15e"}, {24, 8, "%0.15e"}, {22, 4, "%lu"},    {22, 4, "%lu"},
    {24, 8, "%0.15e"}, {24, 8, "%0.15e"}, {22, 4, "%lu"},    {22, 4, "%lu"},    {21, 4, "%ld"},
    {21, 4, "%ld"},    {22, 4, "%lu"},    {0, 0, ""},
};

// ITDETECTSTATUS
const FieldDescriptor kITDETECTSTATUSFields[] = {
    {200, 4, "%lu"},   {128, 4, ""},      {129, 4, ""},      {23, 4, "%0.03f"},
    {23, 4, "%0.03f"}, {23, 4, "%0.03f"}, {23, 4, "%0.03f"}, {22, 4, "%08lu"},
    {22, 4, "%08lu"},  {22, 4, "%08lu"},  {201, 0, ""},      {0, 0, ""},
};

// LBANDINFO
const FieldDescriptor kLBANDINFOFields[] = {
    {22, 4, "%lu"}, {22, 4, "%lu"}, {12, 2, "%x"},  {18, 2, "%u"}, {22, 4, "%lu"},
    {117, 4, ""},   {22, 4, "%lu"}, {22, 4, "%lu"}, {117, 4, ""},  {22, 4, "%lu"},
    {22, 4, "%lu"}, {12, 4, "%lx"}, {0, 0, ""},
};

// LBANDSTAT
const FieldDescriptor kLBANDSTATFields[] = {
    {22, 4, "%lu"},  {23, 4, "%0.2f"}, {23, 4, "%0.1f"}, {23, 4, "%0.2f"}, {12, 2, "%04x"},
    {12, 2, "%04x"}, {22, 4, "%lu"},   {22, 4, "%lu"},   {22, 4, "%lu"},   {12, 2, "%04x"},
    {12, 2, "%04x"}, {22, 4, "%lu"},   {12, 4, "%08lx"}, {12, 4, "%lx"},   {0, 0, ""},
};

// LOGLIST
const FieldDescriptor kLOGLISTFields[] = {
    {200, 4, "%lu"},  {114, 4, ""},     {109, 2, "%u"}, {4, 1, ""},   {4, 3, ""}, {119, 4, ""},
    {24, 8, "%0.6f"}, {24, 8, "%0.6f"}, {107, 4, ""},   {201, 0, ""}, {0, 0, ""},
};

// MARK1PVA, MARK2PVA, MARK3PVA, MARK4PVA
const FieldDescriptor kMARK1PVAFields[] = {
    {22, 4, "%lu"},   {24, 8, "%0.9f"}, {24, 8, "%0.11f"}, {24, 8, "%0.11f"}, {24, 8, "%0.4f"},
    {24, 8, "%0.4f"}, {24, 8, "%0.4f"}, {24, 8, "%0.4f"},  {24, 8, "%0.9f"},  {24, 8, "%0.9f"},
    {24, 8, "%0.9f"}, {108, 4, ""},     {0, 0, ""},
};

// MARKTIME, MARK2TIME, MARK3TIME, MARK4TIME
const FieldDescriptor kMARKTIMEFields[] = {
    {21, 4, "%ld"},   {24, 8, "%0.9f"}, {24, 8, "%0.9e"}, {24, 8, "%0.9e"},
    {24, 8, "%0.9f"}, {103, 4, ""},     {0, 0, ""},
};

// MASTERPOS, ROVERPOS
const FieldDescriptor kMASTERPOSFields[] = {
    {115, 4, ""},     {112, 4, ""},     {24, 8, "%0.11f"}, {24, 8, "%0.11f"}, {24, 8, "%0.4f"},
    {23, 4, "%0.4f"}, {106, 4, ""},     {23, 4, "%0.4f"},  {23, 4, "%0.4f"},  {23, 4, "%0.4f"},
    {6, 4, ""},       {23, 4, "%0.1f"}, {23, 4, "%0.1f"},  {3, 1, "%u"},      {3, 1, "%u"},
    {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},      {3, 1, "%u"},      {3, 1, "%u"},
    {3, 1, "%u"},     {0, 0, ""},
};

// NAVIGATE
const FieldDescriptor kNAVIGATEFields[] = {
    {115, 4, ""},     {112, 4, ""},     {115, 4, ""},     {110, 4, ""},
    {24, 8, "%0.4f"}, {24, 8, "%0.6f"}, {24, 8, "%0.4f"}, {24, 8, "%0.4f"},
    {22, 4, "%lu"},   {24, 8, "%0.3f"}, {0, 0, ""},
};

// PASSCOM1, PASSCOM2, PASSCOM3
const FieldDescriptor kPASSCOM1Fields[] = {
    {200, 4, "%lu"},
    {16, 1, ""},
    {201, 0, ""},
    {0, 0, ""},
};

// PORTSTATS
const FieldDescriptor kPORTSTATSFields[] = {
    {200, 4, "%lu"}, {114, 4, ""},   {22, 4, "%lu"}, {22, 4, "%lu"}, {22, 4, "%lu"},
    {22, 4, "%lu"},  {22, 4, "%lu"}, {22, 4, "%lu"}, {22, 4, "%lu"}, {22, 4, "%lu"},
    {22, 4, "%lu"},  {201, 0, ""},   {0, 0, ""},
};

// PSRDOP
const FieldDescriptor kPSRDOPFields[] = {
    {23, 4, "%0.4f"}, {23, 4, "%0.4f"}, {23, 4, "%0.4f"}, {23, 4, "%0.4f"}, {23, 4, "%0.4f"},
    {23, 4, "%0.1f"}, {200, 4, "%lu"},  {22, 4, "%lu"},   {201, 0, ""},     {0, 0, ""},
};

// RANGE
const FieldDescriptor kRANGEFields[] = {
    {200, 4, "%lu"},  {18, 2, "%u"},    {18, 2, "%u"},    {24, 8, "%0.3f"}, {23, 4, "%0.3f"},
    {24, 8, "%0.6f"}, {23, 4, "%0.3f"}, {23, 4, "%0.3f"}, {23, 4, "%0.1f"}, {23, 4, "%0.3f"},
    {12, 4, "%08lx"}, {201, 0, ""},     {0, 0, ""},
};

// RANGECMP
const FieldDescriptor kRANGECMPFields[] = {
    {200, 4, "%lu"},
    {14, 24, ""},
    {201, 0, ""},
    {0, 0, ""},
};

// RANGECMP2
const FieldDescriptor kRANGECMP2Fields[] = {
    {200, 4, "%lu"},
    {13, 1, ""},
    {201, 0, ""},
    {0, 0, ""},
};

// RAWEPHEM
const FieldDescriptor kRAWEPHEMFields[] = {
    {22, 4, "%lu"}, {22, 4, "%lu"}, {22, 4, "%lu"}, {15, 30, ""},
    {15, 30, ""},   {15, 30, ""},   {0, 0, ""},
};

// RAWGPSSUBFRAME
const FieldDescriptor kRAWGPSSUBFRAMEFields[] = {
    {19, 4, "%d"}, {22, 4, "%lu"}, {22, 4, "%lu"}, {15, 32, ""}, {22, 4, "%lu"}, {0, 0, ""},
};

// RAWIMU, RAWIMUS
const FieldDescriptor kRAWIMUFields[] = {
    {22, 4, "%lu"}, {24, 8, "%0.9f"}, {12, 4, "%08lx"}, {21, 4, "%ld"}, {21, 4, "%ld"},
    {21, 4, "%ld"}, {21, 4, "%ld"},   {21, 4, "%ld"},   {21, 4, "%ld"}, {0, 0, ""},
};

// REFSTATION
const FieldDescriptor kREFSTATIONFields[] = {
    {12, 4, "%08lx"}, {24, 8, "%0.3f"}, {24, 8, "%0.3f"}, {24, 8, "%0.3f"},
    {22, 4, "%lu"},   {102, 4, ""},     {7, 8, ""},       {0, 0, ""},
};

// RXSTATUS
const FieldDescriptor kRXSTATUSFields[] = {
    {12, 4, "%08lx"}, {200, 4, "%lu"},  {12, 4, "%08lx"}, {12, 4, "%08lx"},
    {12, 4, "%08lx"}, {12, 4, "%08lx"}, {201, 0, ""},     {0, 0, ""},
};

// SATVIS
const FieldDescriptor kSATVISFields[] = {
    {1, 4, ""},       {1, 4, ""},       {200, 4, "%lu"},  {17, 2, "%d"},
    {17, 2, "%d"},    {22, 4, "%lu"},   {24, 8, "%0.1f"}, {24, 8, "%0.1f"},
    {24, 8, "%0.3f"}, {24, 8, "%0.3f"}, {201, 0, ""},     {0, 0, ""},
};

// TIME
const FieldDescriptor kTIMEFields[] = {
    {103, 4, ""},   {24, 8, "%0.9e"}, {24, 8, "%0.9e"}, {24, 8, "%0.11f"},
    {22, 4, "%lu"}, {3, 1, "%u"},     {3, 1, "%u"},     {3, 1, "%u"},
    {3, 1, "%u"},   {22, 4, "%lu"},   {120, 4, ""},     {0, 0, ""},
};

// TIMESYNC
const FieldDescriptor kTIMESYNCFields[] = {
    {22, 4, "%lu"},
    {22, 4, "%lu"},
    {118, 4, ""},
    {0, 0, ""},
};

// TRACKSTAT
const FieldDescriptor kTRACKSTATFields[] = {
    {115, 4, ""},     {112, 4, ""},     {23, 4, "%0.1f"}, {200, 4, "%lu"},
    {17, 2, "%d"},    {17, 2, "%d"},    {12, 4, "%08lx"}, {24, 8, "%0.3f"},
    {23, 4, "%0.3f"}, {23, 4, "%0.3f"}, {23, 4, "%0.3f"}, {23, 4, "%0.3f"},
    {113, 4, ""},     {23, 4, "%0.3f"}, {201, 0, ""},     {0, 0, ""},
};

// VALIDMODELS
const FieldDescriptor kVALIDMODELSFields[] = {
    {200, 4, "%lu"}, {10, 0, ""},  {22, 4, "%lu"}, {22, 4, "%lu"},
    {22, 4, "%lu"},  {201, 0, ""}, {0, 0, ""},
};

// VERSION
const FieldDescriptor kVERSIONFields[] = {
    {200, 4, "%lu"}, {105, 4, ""}, {9, 16, ""}, {9, 16, ""},  {9, 16, ""}, {9, 16, ""},
    {9, 16, ""},     {8, 12, ""},  {8, 12, ""}, {201, 0, ""}, {0, 0, ""},
};

// ZEPHRANINFO
const FieldDescriptor kZEPHRANINFOFields[] = {
    {9, 16, ""},    {121, 4, ""},   {12, 4, "%x"}, {22, 4, "%lu"},
    {22, 4, "%lu"}, {22, 4, "%lu"}, {122, 4, ""},  {0, 0, ""},
};

// ZEPHRANSTATUS
const FieldDescriptor kZEPHRANSTATUSFields[] = {
    {123, 4, ""},
    {124, 4, ""},
    {125, 4, ""},
    {0, 0, ""},
};

// GLENHAVENINFO
const FieldDescriptor kGLENHAVENINFOFields[] = {
    {9, 16, ""},      {121, 4, ""},   {12, 4, "%08x"}, {22, 4, "%lu"},
    {22, 4, "%lu"},   {22, 4, "%lu"}, {122, 4, ""},    {23, 4, "%0.5f"},
    {23, 4, "%0.5f"}, {22, 4, "%lu"}, {0, 0, ""},
};

// GLENHAVENSTATUS
const FieldDescriptor kGLENHAVENSTATUSFields[] = {
    {123, 4, ""}, {124, 4, ""}, {22, 4, "%lu"}, {126, 4, ""}, {127, 4, ""}, {0, 0, ""},
};

// SETIMUTOANTOFFSET, SETIMUTOANTOFFSET2
const FieldDescriptor kSETIMUTOANTOFFSETFields[] = {
    {24, 8, "%0.2f"}, {24, 8, "%0.2f"}, {24, 8, "%0.2f"}, {24, 8, "%0.2f"},
    {24, 8, "%0.2f"}, {24, 8, "%0.2f"}, {0, 0, ""},
};

} // namespace

// Lookups stop at the first id that is 0 or less, so a new row must go above the closing entry;
// one placed below it would not be found. Order does not matter while ids are unique: PORTSTATS,
// 72, stands last and ALMANAC, 73, first. Several ids can point at one layout, so editing a row of
// kBESTGNSSPOSFields changes eight messages at once, BESTPOS (42) and RTKPOS (141) among them. The
// sizes in that table add up to 72 bytes: 40 through the type-106 row, 16 more through the type-6
// row, then 8 and 8.
const MessageListEntry MessageListArray[] = {
    {73, kALMANACFields},             // ALMANAC
    {172, kAVEPOSFields},             // AVEPOS
    {1429, kBESTGNSSPOSFields},       // BESTGNSSPOS
    {423, kBESTGNSSPOSFields},        // BESTGPSPOS
    {42, kBESTGNSSPOSFields},         // BESTPOS
    {726, kBESTUTMFields},            // BESTUTM
    {99, kBESTVELFields},             // BESTVEL
    {241, kBESTXYZFields},            // BESTXYZ
    {686, kBSLNXYZFields},            // BSLNXYZ
    {16, kCLOCKMODELFields},          // CLOCKMODEL
    {26, kCLOCKSTEERINGFields},       // CLOCKSTEERING
    {50, kECUTOFFFields},             // ECUTOFF
    {1122, kGALEPHEMERISFields},      // GALEPHEMERIS
    {723, kGLOEPHEMERISFields},       // GLOEPHEMERIS
    {792, kGLORAWEPHEMFields},        // GLORAWEPHEM
    {7, kGPSEPHEMFields},             // GPSEPHEM
    {1335, kHEADING2Fields},          // HEADING2
    {971, kHEADINGFields},            // HEADING
    {320, kINSCOVFields},             // INSCOVS
    {264, kINSCOVFields},             // INSCOV
    {508, kINSPVAFields},             // INSPVAS
    {507, kINSPVAFields},             // INSPVA
    {266, kINSSPDFields},             // INSSPD
    {8, kIONUTCFields},               // IONUTC
    {730, kLBANDINFOFields},          // LBANDINFO
    {731, kLBANDSTATFields},          // LBANDSTAT
    {5, kLOGLISTFields},              // LOGLIST
    {1067, kMARK1PVAFields},          // MARK1PVA
    {615, kBESTGNSSPOSFields},        // MARK2POS
    {1068, kMARK1PVAFields},          // MARK2PVA
    {616, kMARKTIMEFields},           // MARK2TIME
    {1118, kMARK1PVAFields},          // MARK3PVA
    {1075, kMARKTIMEFields},          // MARK3TIME
    {1119, kMARK1PVAFields},          // MARK4PVA
    {1076, kMARKTIMEFields},          // MARK4TIME
    {181, kBESTGNSSPOSFields},        // MARKPOS
    {231, kMARKTIMEFields},           // MARKTIME
    {1051, kMASTERPOSFields},         // MASTERPOS
    {242, kBSLNXYZFields},            // MATCHEDXYZ
    {161, kNAVIGATEFields},           // NAVIGATE
    {233, kPASSCOM1Fields},           // PASSCOM1
    {234, kPASSCOM1Fields},           // PASSCOM2
    {235, kPASSCOM1Fields},           // PASSCOM3
    {174, kPSRDOPFields},             // PSRDOP
    {47, kBESTGNSSPOSFields},         // PSRPOS
    {100, kBESTVELFields},            // PSRVEL
    {243, kBESTXYZFields},            // PSRXYZ
    {1273, kRANGECMP2Fields},         // RANGECMP2
    {140, kRANGECMPFields},           // RANGECMP
    {43, kRANGEFields},               // RANGE
    {41, kRAWEPHEMFields},            // RAWEPHEM
    {25, kRAWGPSSUBFRAMEFields},      // RAWGPSSUBFRAME
    {325, kRAWIMUFields},             // RAWIMUS
    {268, kRAWIMUFields},             // RAWIMU
    {175, kREFSTATIONFields},         // REFSTATION
    {1052, kMASTERPOSFields},         // ROVERPOS
    {244, kBESTXYZFields},            // RTKXYZ
    {93, kRXSTATUSFields},            // RXSTATUS
    {48, kSATVISFields},              // SATVIS
    {492, kTIMESYNCFields},           // TIMESYNC
    {101, kTIMEFields},               // TIME
    {83, kTRACKSTATFields},           // TRACKSTAT
    {206, kVALIDMODELSFields},        // VALIDMODELS
    {37, kVERSIONFields},             // VERSION
    {2159, kZEPHRANINFOFields},       // ZEPHRANINFO
    {2160, kZEPHRANSTATUSFields},     // ZEPHRANSTATUS
    {1719, kGLENHAVENINFOFields},     // GLENHAVENINFO
    {1720, kGLENHAVENSTATUSFields},   // GLENHAVENSTATUS
    {1205, kSETIMUTOANTOFFSETFields}, // SETIMUTOANTOFFSET2
    {383, kSETIMUTOANTOFFSETFields},  // SETIMUTOANTOFFSET
    {141, kBESTGNSSPOSFields},        // RTKPOS
    {1538, kBESTGNSSPOSFields},       // PPPPOS
    {2065, kITDETECTSTATUSFields},    // ITDETECTSTATUS
    {72, kPORTSTATSFields},           // PORTSTATS
    {0, nullptr},
};

namespace {

// Linear search that serves both caller-supplied lists and built-in ids too large for the index.
// The list must be non-null and must end with an entry whose id is 0 or less, because no length is
// passed and nothing else stops the walk. If an id occurs twice, the entry nearer the front is
// returned, and the index is built to give the same answer. The result points at the table named
// in the entry; nothing is copied or allocated.
const FieldDescriptor* FindInList(const MessageListEntry* list, int32_t id) {
    // The end test runs before the comparison, so the terminator itself can never match. Asking
    // for id 0 or a negative id therefore walks to the end and finds nothing, even though the
    // terminator's own id may equal the one asked for. An empty list, holding just a terminator,
    // ends the loop before its first pass.
    for (const MessageListEntry* entry = list; entry->id > 0; ++entry)
        if (entry->id == id) return entry->fields;
    // Null means that the list has no layout for this id. An entry with a positive id but a null
    // fields pointer would look the same to the caller, so each real entry needs a table.
    return nullptr;
}

// Every frame looks up its layout, so the built-in list is indexed by id once
// instead of walked; ids past the index are left to the walk.
class LayoutById {
  public:
    // Fills the index in two steps: all slots are set to null, then the built-in list is copied in
    // by id. The clearing has to come first, since it would otherwise wipe out the layouts. The
    // list needs no run-time set-up, being made of constants and addresses of static tables, so
    // this also works when the first lookup happens during the start-up of another global object.
    LayoutById() {
        // The array has no initializer, so its pointers are indeterminate until this loop has run.
        // Null is what Find returns for an id without a layout, so a slot that no list entry fills
        // already holds the right answer.
        for (const FieldDescriptor*& fields : byId_)
            fields = nullptr;
        // Walked from the back so that the first entry of an id wins, as in
        // the list walk.
        int count = 0;
        // Counts the entries before the terminator, because the walk below starts at the last one
        // and needs its position. The same "greater than 0" test as in FindInList keeps both
        // lookups agreed on where the list ends, and it also means that no counted id is negative
        // or zero.
        while (MessageListArray[count].id > 0)
            ++count;
        // With entries for one id at positions 4 and 60, position 60 is stored first and then
        // overwritten by position 4. Ids of 4096 and above have no slot and are skipped here,
        // which keeps the write inside the array; Find sends them to the list walk instead. The
        // lower bound needs no test, as the count stopped before the first id that is not
        // positive.
        for (int i = count - 1; i >= 0; --i)
            if (MessageListArray[i].id < kIds)
                byId_[MessageListArray[i].id] = MessageListArray[i].fields;
    }

    // Gives the same result as FindInList on the built-in list, but with a single array read for
    // ids that have a slot. Id 42 reads slot 42 and gets kBESTGNSSPOSFields; id 44 is not in the
    // list, so its slot is still null. The method only reads, so calls can share one index once
    // the constructor has finished.
    const FieldDescriptor* Find(int32_t id) const {
        // The array is indexed with a signed id, so a negative value would read in front of it.
        // Zero has a slot, which stays null, and rejecting it here as well matches the list walk,
        // where an id of 0 marks the end and is not a message.
        if (id <= 0) return nullptr;
        // Id 4095 reads the last slot, while 4096 is the first to take the walk. Without the range
        // test a large id would read past the array, and without the walk a message added to the
        // list with such an id would exist there but not be found. For an absent id the walk costs
        // a pass over the whole list.
        return id < kIds ? byId_[id] : FindInList(MessageListArray, id);
    }

  private:
    // Number of slots, so indexed ids run from 0 to 4095. The highest id in the list is 2160, so
    // at this size each listed message is answered from the index. The value affects speed and
    // memory but not results: with 2000, ids 2065, 2159 and 2160 would go through the walk and
    // return the same tables. The constructor and Find must use the same limit, or a skipped id
    // would be read as a null slot.
    static constexpr int32_t kIds = 4096;
    // Slot n holds the layout of message id n, or null. The pointers are borrowed from the static
    // tables above, which last as long as the program, so the class has nothing to release. With
    // 8-byte pointers the array takes 32 KB, a reason to keep the one static instance rather than
    // create indexes on the stack.
    const FieldDescriptor* byId_[kIds];
};

} // namespace

// Common entry of both public lookups: it chooses between the index and the walk, and the choice
// does not show in the result. The list must meet FindInList's conditions, non-null and
// terminated. Callers get a pointer to the descriptor table itself, so they must check it for null
// before walking its rows and must not free it.
const FieldDescriptor* QuillonFindMessageLayoutIn(const MessageListEntry* list, int32_t id) {
    // Compares addresses, not contents. The index describes the built-in list alone, so using it
    // for another list would return built-in layouts in place of the caller's own. A copy of the
    // built-in list fails this test and is walked, which finds the same tables more slowly.
    if (list == MessageListArray) {
        // Built on the first lookup in the built-in list and kept from then on, so a program that
        // never looks up a message does not pay for it. Since C++11 the language has one thread
        // run the constructor while others arriving here wait for it. The index is not refreshed
        // afterwards, which fits a list that is const. Its destructor is trivial, so nothing is
        // torn down at exit.
        static const LayoutById index;
        return index.Find(id);
    }
    // Other lists are searched afresh on each call and nothing about them is remembered. A caller
    // may therefore change or discard its list between calls, though the tables its entries point
    // to must outlive the use of the returned pointer.
    return FindInList(list, id);
}

// Looks in the built-in list and so goes through the index. For example, 47 and 1538 both return
// kBESTGNSSPOSFields, so the returned pointer identifies a layout and not a message; a caller that
// needs to tell the two apart has to keep the id.
const FieldDescriptor* QuillonFindMessageLayout(int32_t id) {
    // The array name is passed directly so that the address comparison in the called function
    // succeeds and the index is used.
    return QuillonFindMessageLayoutIn(MessageListArray, id);
}
