#pragma once

// The three reference data files the service keeps for the display: NTRIP
// mount points, UHF compatibility modes and UHF channels.

#include <string>
#include <vector>

struct DataFilePaths {
    std::string mountPoints;
    std::string uhfCompatibilities;
    std::string uhfChannels;
};

// Writes the files into `folder` (created if missing).  Returns false with
// a message when a file cannot be written.
bool DataFiles_Write(const std::string& folder, DataFilePaths* paths, std::string* error);

// The status lines that announce the files, each ending in "\n".
std::vector<std::string> DataFiles_Lines(const DataFilePaths& paths);
