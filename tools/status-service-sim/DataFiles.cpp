/*
 * Writes three fixed tables of text lines as files into one folder and builds the status lines
 * that name those files. DataFiles_Write fills in the DataFilePaths and DataFiles_Lines only reads
 * them, so the write has to come first, with the same object.
 */
#include "DataFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// Names of several lengths: the display shortens those of 20 characters or
// more (line end included) to 16 characters and "...".
const char* const kMountPoints[] = {
    "RTCM3_NEAR", "RTCM3_MSM7",         "CMR_PLUS",           "VRS_RTCM31_GNSS",
    "MAC_RTCM32", "NEAREST_BASE_RTCM3", "FKP_RTCM23_GPS_GLO", "SINGLE_BASE_0042_RTCM32",
    "IMAX",       "PRS_RTCM3",          "GAL_BDS_MSM5",       "TEST",
};

// Prefix ":" name, modulation, baud and "FEC" where forward error
// correction is on.
const char* const kUhfCompatibilities[] = {
    "0:Transparent,GMSK,9600,FEC",   "1:Quillwave 4,GMSK,4800", "2:Quillwave 4,GMSK,9600",
    "3:Ostrelink 3X,4FSK,19200,FEC", "4:Carrowline,GMSK,4800",  "5:QW4 HW,GMSK,9600,FEC",
};

const char* const kUhfChannels[] = {
    "1,430.0250", "2,430.0500", "3,438.1250", "4,445.5000", "5,450.0000", "6,464.5000",
};

// The array is taken by reference so that N follows from the table; a row can be added without a
// count to adjust.
template <size_t N>
bool WriteLines(const std::string& path, const char* const (&lines)[N], std::string* error) {
    std::ofstream out(path, std::ios::trunc);
    for (const char* line : lines)
        out << line << '\n';
    // Closing flushes the buffer, so the test below also sees errors that appear only then, such
    // as a full disk. A failed open is caught here too, as it leaves the stream failed.
    out.close();
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

bool DataFiles_Write(const std::string& folder, DataFilePaths* paths, std::string* error) {
    // mkdir makes one level only, so the parent must exist. EEXIST is accepted so that a later
    // call can rewrite the files.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        *error = "cannot create " + folder + ": " + std::strerror(errno);
        return false;
    }
    paths->mountPoints = folder + "/mount_points.txt";
    paths->uhfCompatibilities = folder + "/uhf_compatibilities.txt";
    paths->uhfChannels = folder + "/uhf_channels.txt";
    return WriteLines(paths->mountPoints, kMountPoints, error) &&
           WriteLines(paths->uhfCompatibilities, kUhfCompatibilities, error) &&
           WriteLines(paths->uhfChannels, kUhfChannels, error);
}

std::vector<std::string> DataFiles_Lines(const DataFilePaths& paths) {
    return {"@mount_points," + paths.mountPoints + "\n",
            "@uhf_compatibilities," + paths.uhfCompatibilities + "\n",
            "@uhf_channels," + paths.uhfChannels + "\n"};
}
