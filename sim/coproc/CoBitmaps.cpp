// CMD_SETBITMAP, CMD_LOADIMAGE with its picture stream, CMD_GETPROPS and
// CMD_SNAPSHOT2.
#include "ChipDraw.h"
#include "ChipModel.h"
#include "ChipRegisters.h"
#include "CoDraw.h"
#include "DlEncode.h"
#include "ImageDecode.h"

#include <algorithm>
#include <vector>

using namespace simrender;

namespace {

// The sum is made in 64 bits, so a 32-bit address plus a 32-bit length cannot wrap round and pass.
// An empty range is accepted even at RAM_G_SIZE itself.
bool InGraphicsMemory(int64_t address, int64_t length) {
    return address >= 0 && length >= 0 && address + length <= int64_t(RAM_G_SIZE);
}

// A picture bigger than graphics memory cannot be meant: stop collecting.
constexpr size_t kMaxPictureBytes = RAM_G_SIZE;

// No BITMAP_HANDLE is written, so the setup lands on whichever handle is current in the list.
// Stride, width and height go to both words of a pair, as the H words carry the bits that do not
// fit the base fields.
void EmitBitmapSetup(ChipModel& chip, uint32_t address, uint32_t format, uint32_t stride,
                     uint32_t width, uint32_t height) {
    chip.AppendDisplayList(simdl::BitmapSource(address));
    chip.AppendDisplayList(simdl::BitmapLayout(format, stride, height));
    chip.AppendDisplayList(simdl::BitmapLayoutH(stride, height));
    chip.AppendDisplayList(simdl::BitmapSize(0, 0, 0, width, height));
    chip.AppendDisplayList(simdl::BitmapSizeH(width, height));
}

// Collects the picture from the ring until its end marker has arrived, then
// decodes it into graphics memory.  Only the picture's own words are taken:
// commands queued behind it stay in the ring.
CoStep LoadImageStream(ChipModel& chip) {
    CoStreamState& s = chip.Stream();
    // Whole words are taken: with 7 bytes waiting, 4 are read and the other 3 stay for the next
    // call.
    const uint32_t available = chip.RingAvailable() & ~3u;
    if (available == 0) return CoStep::NeedMore;
    // Bytes kept by earlier calls have already left the ring, so they must be subtracted when the
    // final amount to consume is worked out.
    const size_t before = s.buffer.size();
    for (uint32_t i = 0; i < available; ++i)
        s.buffer.push_back(chip.RingByte(i));
    // With fewer than 8 bytes an unknown kind is not yet an error, as the signature may still be
    // arriving.
    if (s.buffer.size() >= 8 &&
        simimage::Image_Kind(s.buffer.data(), s.buffer.size()) == simimage::ImageKind::kUnknown)
        return CoStep::Fault;
    const size_t length = simimage::Image_EncodedLength(s.buffer.data(), s.buffer.size());
    // Length 0 means the end marker is not in the buffer yet. Everything seen so far then belongs
    // to the picture and can leave the ring.
    if (length == 0) {
        if (s.buffer.size() > kMaxPictureBytes) return CoStep::Fault;
        chip.RingConsume(available);
        s.consumed += available;
        return CoStep::NeedMore;
    }
    // The picture is padded to a whole word. With 100 bytes taken before and a length of 130, the
    // padded length is 132 and 32 bytes leave the ring now.
    const uint32_t take = uint32_t(((length + 3) & ~size_t(3)) - before);
    chip.RingConsume(take);
    s.consumed += take;
    // Drops the padding and the bytes of later commands that were copied along with the last
    // piece.
    s.buffer.resize(length);

    std::vector<uint8_t> rgb;
    uint32_t w = 0, h = 0;
    if (!simimage::Image_DecodeRgb(s.buffer.data(), s.buffer.size(), rgb, w, h))
        return CoStep::Fault;
    const uint32_t bytes = w * h * 2;
    if (!InGraphicsMemory(s.address, bytes)) return CoStep::Fault;
    uint8_t* out = chip.Memory() + s.address;
    for (uint32_t i = 0; i < w * h; ++i) {
        uint16_t v = simimage::Image_Rgb565(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
        // Low byte first, the byte order in which the chip reads RGB565.
        out[2 * i] = uint8_t(v);
        out[2 * i + 1] = uint8_t(v >> 8);
    }
    ChipDrawState& d = chip.Draw();
    // Co_GetProps reports these three values, so they are set after the pixels have been stored; a
    // picture that faults leaves the former ones standing.
    d.imageEnd = s.address + bytes;
    d.imageWidth = w;
    d.imageHeight = h;
    chip.LastDataEnd() = d.imageEnd;
    if (!(s.options & OPT_NODL)) EmitBitmapSetup(chip, s.address, kRgb565, w * 2, w, h);
    return CoStep::Done;
}

} // namespace

CoStep Co_SetBitmap(ChipModel& chip, const CoCall& call) {
    const uint32_t address = uint32_t(call.args[0]), format = uint32_t(call.args[1]);
    const uint32_t width = uint32_t(call.args[2]), height = uint32_t(call.args[3]);
    const int bpp = Bitmap_BitsPerPixel(uint8_t(format));
    if (bpp == 0) return CoStep::Fault;
    // The stride is rounded up to whole bytes: 10 pixels at 1 bit give (10 + 7) / 8 = 2.
    EmitBitmapSetup(chip, address, format, (width * uint32_t(bpp) + 7) / 8, width, height);
    return CoStep::Done;
}

CoStep Co_LoadImage(ChipModel& chip, const CoCall& call) {
    // The size is unknown until the picture is decoded, so just the start address is tested here;
    // LoadImageStream tests the full range.
    if (!InGraphicsMemory(call.args[0], 0)) return CoStep::Fault;
    CoStreamState& s = chip.Stream();
    // Clears the buffer and count of an earlier stream, whose bytes would otherwise be taken as
    // the start of this picture.
    s = CoStreamState();
    s.address = uint32_t(call.args[0]);
    s.options = uint32_t(call.args[1]);
    chip.BeginStream(LoadImageStream);
    return CoStep::Done;
}

CoStep Co_GetProps(ChipModel& chip, const CoCall& call) {
    const ChipDrawState& d = chip.Draw();
    const uint32_t values[3] = {d.imageEnd, d.imageWidth, d.imageHeight};
    CoLogEntry* e = chip.CurrentEntry();
    for (int i = 0; i < 3; ++i) {
        // The arguments are results: the values overwrite the command's own words in the ring,
        // where the host reads them back.
        chip.RingPoke(call.argWord[i], values[i]);
        if (e) e->args[size_t(i)] = values[i];
    }
    return CoStep::Done;
}

CoStep Co_Snapshot2(ChipModel& chip, const CoCall& call) {
    const uint32_t format = uint32_t(call.args[0]);
    const int64_t address = call.args[1];
    const int x = int(call.args[2]), y = int(call.args[3]);
    const int w = int(call.args[4]), h = int(call.args[5]);
    // A result of 0 marks a format that cannot be written and leads to a fault before memory is
    // touched.
    const int bytesPerPixel = format == 0x20                                                   ? 4
                              : (format == kRgb565 || format == kArgb4 || format == kArgb1555) ? 2
                                                                                               : 0;
    if (bytesPerPixel == 0 || w < 0 || h < 0) return CoStep::Fault;
    // Widening w first makes the whole product 64-bit, so large sizes cannot wrap below the limit.
    if (!InGraphicsMemory(address, int64_t(w) * h * bytesPerPixel)) return CoStep::Fault;
    const Frame& f = *chip.Draw().frame;
    uint8_t* out = chip.Memory() + address;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const int px = x + col, py = y + row;
            uint8_t r = 0, g = 0, b = 0, a = 0;
            // Pixels outside the frame stay 0 in all channels, alpha included; pixels inside get
            // full alpha. The area may therefore hang over an edge.
            if (px >= 0 && py >= 0 && px < kFrameWidth && py < kFrameHeight) {
                const uint8_t* p = &f.rgba[(py * kFrameWidth + px) * 4];
                r = p[0];
                g = p[1];
                b = p[2];
                a = 255;
            }
            uint32_t v;
            switch (format) {
            case 0x20:
                v = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
                break;
            case kRgb565:
                // Keeps the top bits of each channel: r 255, g 128, b 0 gives 31 << 11 | 32 << 5 =
                // 0xFC00.
                v = uint32_t(r >> 3) << 11 | uint32_t(g >> 2) << 5 | b >> 3;
                break;
            case kArgb4:
                v = uint32_t(a >> 4) << 12 | uint32_t(r >> 4) << 8 | uint32_t(g >> 4) << 4 | b >> 4;
                break;
            // The format was checked above, so kArgb1555 is the one that arrives here; alpha
            // shrinks to its top bit.
            default:
                v = uint32_t(a >> 7) << 15 | uint32_t(r >> 3) << 10 | uint32_t(g >> 3) << 5 |
                    b >> 3;
                break;
            }
            for (int k = 0; k < bytesPerPixel; ++k)
                *out++ = uint8_t(v >> (8 * k));
        }
    return CoStep::Done;
}
