// SetupBlockText: one block of the shared value table as the text a set-up file keeps it in.
#pragma once

#include <string>

class CSharedValue;

// The 1000 values of the block, each followed by ";", written in the shortest form that reads
// back to the same double.
std::string FormatSharedValueBlock(const CSharedValue* pBlock);

// Reads a block text into the block: the text is split at every ";" (empty pieces kept), and
// piece k (for the first 1000 pieces) is converted as atof does (the longest leading number, 0
// when there is none). A value of 0 leaves slot k as it is, value and type; any other value is
// set into it.
void ApplySharedValueBlock(const std::string& sText, CSharedValue* pBlock);
