// The byte streams with which the stand-in service misbehaves on purpose.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FaultTraffic.h"

namespace {

TEST(SimFaultTraffic, NoiseHoldsEveryByteValueAndEndsTheLine) {
    // The length counts the noise alone; the closing newline makes it 65537 bytes. The second
    // argument varies the stream, as the two short runs below show.
    const std::string noise = FaultTraffic_Noise(65536, 7);
    ASSERT_EQ(noise.size(), 65537u);
    EXPECT_EQ(noise.back(), '\n');
    // Leaves out the closing newline, so a newline must also occur inside the noise to reach 256
    // values.
    const std::set<unsigned char> values(noise.begin(), noise.end() - 1);
    EXPECT_EQ(values.size(), 256u); // NUL and "@" among them
    EXPECT_NE(FaultTraffic_Noise(64, 1), FaultTraffic_Noise(64, 2));
    EXPECT_EQ(FaultTraffic_Noise(0, 1), "\n");
}

TEST(SimFaultTraffic, SplitAllCutsAtEveryBoundaryOfDistinctCopies) {
    const auto pieces = FaultTraffic_SplitAll("@a,{k}");
    // The placeholder becomes four digits, so the line has 8 bytes with its newline and 7 places
    // to cut.
    const std::string line = "@a,0000\n";
    ASSERT_EQ(pieces.size(), line.size() - 1);
    for (size_t k = 1; k < line.size(); ++k) {
        // Entry k - 1 is cut after k bytes: for k = 3 it is "@a," and "0003\n".
        const auto& piece = pieces[k - 1];
        char number[24];
        std::snprintf(number, sizeof number, "%04zu", k);
        EXPECT_EQ(piece.first + piece.second, std::string("@a,") + number + "\n") << k;
        EXPECT_EQ(piece.first.size(), k);
    }
    // Without "{k}" the copies are the same line.
    const auto plain = FaultTraffic_SplitAll("@b");
    // "@b\n" has 3 bytes and so 2 cuts.
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].first, "@");
    EXPECT_EQ(plain[1].second, "\n");
}

TEST(SimFaultTraffic, NumberedLinesCarrySixDigits) {
    EXPECT_EQ(FaultTraffic_Numbered("@pos,F{n},{n}", 42), "@pos,F000042,000042");
    EXPECT_EQ(FaultTraffic_Numbered("@pos,1", 42), "@pos,1");
}

} // namespace
