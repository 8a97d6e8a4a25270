// Arbitrary bytes as a binary frame through the binary-to-ASCII engine and the
// header formatters, with the converter's output size and with a small size
// taken from the input. The frame and the outputs are allocated at their exact
// sizes so that the sanitizers see any access past them. The text the engine
// produces must be 0-terminated at the returned length and convert back to
// binary without touching memory it does not own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonFrame.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuillonSetDiagnosticStream(nullptr);
    if (size < 1 || size > kQuillonBufferSize) return 0;
    const int smallSize = data[0] * 2;
    const int frameLength = static_cast<int>(size - 1);
    std::unique_ptr<uint8_t[]> frame(new uint8_t[size - 1 > 0 ? size - 1 : 1]);
    std::memcpy(frame.get(), data + 1, size - 1);

    for (int outputSize : {kQuillonBufferSize, smallSize}) {
        std::unique_ptr<char[]> out(new char[outputSize > 0 ? static_cast<size_t>(outputSize) : 1]);
        uint32_t errors = 0;
        const int n =
            QuillonBinaryToAscii(frame.get(), frameLength, out.get(), outputSize, &errors);
        Check(n < outputSize);
        if (n > 0) {
            Check(out[n] == '\0' && out[n - 1] == '\n' && out[n - 2] == '\r');
            std::unique_ptr<uint8_t[]> binary(new uint8_t[kQuillonBufferSize]);
            uint32_t backErrors = 0;
            (void)QuillonAsciiToBinary(out.get(), binary.get(), kQuillonBufferSize, &backErrors);
        }
    }

    if (frameLength >= kQuillonLongHeaderSize) {
        for (int outputSize : {256, smallSize}) {
            std::unique_ptr<char[]> out(
                new char[outputSize > 0 ? static_cast<size_t>(outputSize) : 1]);
            uint32_t errors = 0;
            const int n = QuillonHeaderBinaryToAscii(frame.get(), "#BESTPOSA", out.get(),
                                                     outputSize, &errors);
            Check(n < outputSize);
            const int m = QuillonShortHeaderBinaryToAscii(frame.get(), "%RAWIMUSA", out.get(),
                                                          outputSize, &errors);
            Check(m < outputSize);
        }
    }
    return 0;
}
