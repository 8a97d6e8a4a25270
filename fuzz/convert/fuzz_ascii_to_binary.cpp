// Arbitrary text through the ASCII-to-binary engine and the header parsers,
// with the converter's output size and with small sizes taken from the input.
// Every buffer is allocated at its exact size so that the sanitizers see any
// access past it. A frame the engine produces must have a good CRC, the length
// its header announces, and convert back to text without a frame error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonChecksum.h"
#include "QuillonFrame.h"
#include "cBscTo.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckFrame(const uint8_t* frame, int length) {
    Check(__C_QuillonCalcChecksumBin(frame, static_cast<size_t>(length)) == 0);
    const bool shortForm = frame[2] == kQuillonSyncShort;
    const int announced = shortForm ? kQuillonShortHeaderSize + frame[3] + 4
                                    : frame[3] + bytesToUshort(frame + kQhMessageLength) + 4;
    Check(announced == length);
    std::unique_ptr<char[]> text(new char[kQuillonBufferSize]);
    uint32_t errors = 0;
    const int n = QuillonBinaryToAscii(frame, length, text.get(), kQuillonBufferSize, &errors);
    Check(n != QUILLON_FRAME_MALFORMED && n != QUILLON_UNKNOWN_MESSAGE);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuillonSetDiagnosticStream(nullptr);
    if (size < 1) return 0;
    const int smallSize = data[0];
    std::unique_ptr<char[]> text(new char[size]);
    std::memcpy(text.get(), data + 1, size - 1);
    text[size - 1] = '\0';

    for (int outputSize : {kQuillonBufferSize, smallSize}) {
        std::unique_ptr<uint8_t[]> out(
            new uint8_t[outputSize > 0 ? static_cast<size_t>(outputSize) : 1]);
        uint32_t errors = 0;
        const int n = QuillonAsciiToBinary(text.get(), out.get(), outputSize, &errors);
        Check(n <= outputSize);
        if (n > 0) {
            Check(errors == 0);
            CheckFrame(out.get(), n);
        } else {
            Check(errors > 0);
        }
    }

    std::unique_ptr<uint8_t[]> header(new uint8_t[kQuillonLongHeaderSize]);
    uint32_t errors = 0;
    const int consumed = QuillonHeaderAsciiToBinary(text.get(), header.get(), &errors);
    Check(consumed >= 0 && static_cast<size_t>(consumed) <= size - 1);
    std::unique_ptr<uint8_t[]> shortHeader(new uint8_t[kQuillonShortHeaderSize]);
    const int consumedShort =
        QuillonShortHeaderAsciiToBinary(text.get(), shortHeader.get(), &errors);
    Check(consumedShort >= 0 && static_cast<size_t>(consumedShort) <= size - 1);

    (void)__C_QuillonChecksumAOk(text.get());
    return 0;
}
