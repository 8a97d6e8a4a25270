// The driver's display-list encoders and the chip model's are written apart; every instruction
// both know must come out as the same word, for the smallest and largest value of each field and
// for values one past a field's width (both must cut them the same way).
#include "DlEncode.h"
#include "DlWords.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// One row of the comparison. Both words are computed while the table is initialised, so the test
// itself only compares finished numbers.
struct EncodingCase {
    // The call as written in the table. It is printed on a mismatch and is what identifies the
    // failing row.
    const char* call;
    // The word from the encoder in dl.
    uint32_t driver;
    // The word from the encoder in simdl for the same arguments.
    uint32_t model;
};

// SAME_NAME(Tag, 256) becomes {"Tag(256)", dl::Tag(256), simdl::Tag(256)}. The arguments are
// pasted into both calls and so evaluated twice; keep them free of side effects. Instructions
// without arguments are written out as plain rows instead.
#define SAME_NAME(fn, ...)                                                                         \
    { #fn "(" #__VA_ARGS__ ")", dl::fn(__VA_ARGS__), simdl::fn(__VA_ARGS__) }
// For an instruction that the two encoders name differently. The text carries the driver's name,
// so a mismatch in the last such row is reported as AlphaFunction(8, 256).
#define RENAMED(driverFn, modelFn, ...)                                                            \
    { #driverFn "(" #__VA_ARGS__ ")", dl::driverFn(__VA_ARGS__), simdl::modelFn(__VA_ARGS__) }

// Where an instruction has several fields, most rows raise one at a time, so a failure points to
// the field whose shift or width differs: BitmapLayout has 31, 1023 and 511 alone, then 32, 1024
// and 512 together. Vertex2f is signed, hence 16383 and -16384 as its limits and 16384 and -16385
// just outside. The words are compared with each other, not with fixed values, and an encoder is
// covered only once it has a row here.
const EncodingCase kCases[] = {
    {"Display()", dl::Display(), simdl::Display()},
    SAME_NAME(BitmapSource, 0),
    SAME_NAME(BitmapSource, 0x3FFFFF),
    SAME_NAME(BitmapSource, 0x400000),
    SAME_NAME(ClearColorRgb, 0),
    SAME_NAME(ClearColorRgb, 0xFFFFFF),
    SAME_NAME(ClearColorRgb, 0xFF123456),
    SAME_NAME(Tag, 0),
    SAME_NAME(Tag, 255),
    SAME_NAME(Tag, 256),
    SAME_NAME(ColorRgb, 0),
    SAME_NAME(ColorRgb, 0xFFFFFF),
    SAME_NAME(ColorRgb, 0x01ABCDEF),
    SAME_NAME(BitmapHandle, 0),
    SAME_NAME(BitmapHandle, 31),
    SAME_NAME(BitmapHandle, 32),
    SAME_NAME(Cell, 0),
    SAME_NAME(Cell, 127),
    SAME_NAME(Cell, 128),
    SAME_NAME(BitmapLayout, 0, 0, 0),
    SAME_NAME(BitmapLayout, 31, 0, 0),
    SAME_NAME(BitmapLayout, 0, 1023, 0),
    SAME_NAME(BitmapLayout, 0, 0, 511),
    SAME_NAME(BitmapLayout, 32, 1024, 512),
    SAME_NAME(BitmapLayout, 7, 640, 240),
    SAME_NAME(BitmapSize, 0, 0, 0, 0, 0),
    SAME_NAME(BitmapSize, 1, 0, 0, 0, 0),
    SAME_NAME(BitmapSize, 0, 1, 0, 0, 0),
    SAME_NAME(BitmapSize, 0, 0, 1, 0, 0),
    SAME_NAME(BitmapSize, 0, 0, 0, 511, 0),
    SAME_NAME(BitmapSize, 0, 0, 0, 0, 511),
    SAME_NAME(BitmapSize, 2, 2, 2, 512, 512),
    SAME_NAME(BitmapSize, 1, 1, 1, 320, 240),
    RENAMED(AlphaFunction, AlphaFunc, 0, 0),
    RENAMED(AlphaFunction, AlphaFunc, dl::ALWAYS, 255),
    RENAMED(AlphaFunction, AlphaFunc, dl::GEQUAL, 128),
    RENAMED(AlphaFunction, AlphaFunc, 8, 256),
    SAME_NAME(BlendFunc, dl::ZERO, dl::ZERO),
    SAME_NAME(BlendFunc, dl::SRC_ALPHA, dl::ONE_MINUS_SRC_ALPHA),
    SAME_NAME(BlendFunc, dl::DST_ALPHA, dl::ONE_MINUS_DST_ALPHA),
    SAME_NAME(BlendFunc, 7, 7),
    SAME_NAME(BlendFunc, 8, 8),
    SAME_NAME(PointSize, 0),
    SAME_NAME(PointSize, 0x1FFF),
    SAME_NAME(PointSize, 0x2000),
    SAME_NAME(LineWidth, 0),
    SAME_NAME(LineWidth, 0xFFF),
    SAME_NAME(LineWidth, 0x1000),
    SAME_NAME(ClearColorA, 0),
    SAME_NAME(ClearColorA, 255),
    SAME_NAME(ClearColorA, 256),
    SAME_NAME(ColorA, 0),
    SAME_NAME(ColorA, 255),
    SAME_NAME(ColorA, 256),
    SAME_NAME(ClearTag, 0),
    SAME_NAME(ClearTag, 255),
    SAME_NAME(ClearTag, 256),
    SAME_NAME(TagMask, 0),
    SAME_NAME(TagMask, 1),
    SAME_NAME(TagMask, 2),
    SAME_NAME(ScissorXY, 0, 0),
    SAME_NAME(ScissorXY, 2047, 0),
    SAME_NAME(ScissorXY, 0, 2047),
    SAME_NAME(ScissorXY, 2048, 2048),
    SAME_NAME(ScissorSize, 0, 0),
    SAME_NAME(ScissorSize, 4095, 0),
    SAME_NAME(ScissorSize, 0, 4095),
    SAME_NAME(ScissorSize, 4096, 4096),
    SAME_NAME(Begin, dl::BITMAPS),
    SAME_NAME(Begin, dl::POINTS),
    SAME_NAME(Begin, dl::LINES),
    SAME_NAME(Begin, dl::LINE_STRIP),
    SAME_NAME(Begin, dl::RECTS),
    SAME_NAME(Begin, 15),
    SAME_NAME(Begin, 16),
    SAME_NAME(ColorMask, 0, 0, 0, 0),
    SAME_NAME(ColorMask, 1, 0, 0, 0),
    SAME_NAME(ColorMask, 0, 1, 0, 0),
    SAME_NAME(ColorMask, 0, 0, 1, 0),
    SAME_NAME(ColorMask, 0, 0, 0, 1),
    SAME_NAME(ColorMask, 1, 1, 1, 1),
    {"End()", dl::End(), simdl::End()},
    {"SaveContext()", dl::SaveContext(), simdl::SaveContext()},
    {"RestoreContext()", dl::RestoreContext(), simdl::RestoreContext()},
    SAME_NAME(Clear, 0, 0, 0),
    SAME_NAME(Clear, 1, 0, 0),
    SAME_NAME(Clear, 0, 1, 0),
    SAME_NAME(Clear, 0, 0, 1),
    SAME_NAME(Clear, 1, 1, 1),
    SAME_NAME(VertexFormat, 0),
    SAME_NAME(VertexFormat, 4),
    SAME_NAME(VertexFormat, 7),
    SAME_NAME(VertexFormat, 8),
    SAME_NAME(BitmapSizeH, 0, 0),
    SAME_NAME(BitmapSizeH, 511, 511),
    SAME_NAME(BitmapSizeH, 512, 0),
    SAME_NAME(BitmapSizeH, 0, 512),
    SAME_NAME(BitmapSizeH, 2047, 2047),
    SAME_NAME(BitmapSizeH, 2048, 2048),
    SAME_NAME(PaletteSource, 0),
    SAME_NAME(PaletteSource, 0x3FFFFF),
    SAME_NAME(PaletteSource, 0x400000),
    SAME_NAME(Vertex2f, 0, 0),
    SAME_NAME(Vertex2f, 16383, 16383),
    SAME_NAME(Vertex2f, -16384, -16384),
    SAME_NAME(Vertex2f, -1, -1),
    SAME_NAME(Vertex2f, 16384, -16385),
    SAME_NAME(Vertex2ii, 0, 0, 0, 0),
    SAME_NAME(Vertex2ii, 511, 0, 0, 0),
    SAME_NAME(Vertex2ii, 0, 511, 0, 0),
    SAME_NAME(Vertex2ii, 0, 0, 31, 0),
    SAME_NAME(Vertex2ii, 0, 0, 0, 127),
    SAME_NAME(Vertex2ii, 512, 512, 32, 128),
};

#undef SAME_NAME
#undef RENAMED

// The check is an EXPECT, so one run lists every row that differs instead of ending at the first.
TEST(DlEncodingAgreement, EveryCommonInstructionEncodesTheSameWord) {
    for (const EncodingCase& c : kCases) {
        EXPECT_EQ(c.driver, c.model) << c.call;
    }
}

// The rows above pass the driver's constants to both encoders: Begin(dl::RECTS) gives the model
// the driver's number too. A model constant with another value would go unnoticed there, so the
// constants themselves are compared here.
TEST(DlEncodingAgreement, PrimitivesHaveTheSameNumbers) {
    const struct {
        const char* name;
        uint32_t driver;
        uint32_t model;
    } primitives[] = {
        {"bitmaps", dl::BITMAPS, simdl::kBitmaps},
        {"points", dl::POINTS, simdl::kPoints},
        {"lines", dl::LINES, simdl::kLines},
        {"line strip", dl::LINE_STRIP, simdl::kLineStrip},
        {"rects", dl::RECTS, simdl::kRects},
    };
    // The name is printed with a mismatch because the two numbers alone would not tell which
    // primitive is meant.
    for (const auto& p : primitives) {
        EXPECT_EQ(p.driver, p.model) << p.name;
    }
}

} // namespace
