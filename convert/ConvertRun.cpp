// The converter's byte loop.  Every input byte goes to the log-frame framer
// and then to the NMEA framer; a complete frame is checked and handled right
// away, in place in the framer's buffer, so nothing is allocated or copied
// per frame beyond the conversion into the second buffer.

#define _FILE_OFFSET_BITS 64 // files beyond 2 GiB on the 32-bit board

#include "ConvertRun.h"

#include <sys/types.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "DateConversion.h"
#include "FramerRuns.h"
#include "NmeaParseByte.h"
#include "NoiseDisplay.h"
#include "QuillonAsciiToBinary.h"
#include "QuillonBinaryToAscii.h"
#include "QuillonChecksum.h"
#include "QuillonFrame.h"
#include "QuillonParseByte.h"
#include "cBscTo.h"

namespace {

// The framer's frame buffer and the conversion output, reused for every frame.
uint8_t parsebuf[kQuillonBufferSize];
uint8_t buffer2[kQuillonBufferSize + 1];
uint8_t inputBlock[1 << 16];
NmeaParseState nmea;

// Output to a destination file collects here and goes out in large writes: a
// write call per frame costs about as much as converting a short frame. Each
// conversion still gets a window of kQuillonBufferSize bytes.
uint8_t stagedOutput[4 * (kQuillonBufferSize + 1)];

class OutputStage {
  public:
    // Without staging every commit is written at once.
    OutputStage(FILE* out, bool staged) : out_(out), staged_(staged) {}

    // Room for one conversion: kQuillonBufferSize + 1 bytes.
    uint8_t* Window() {
        if (sizeof stagedOutput - used_ < kQuillonBufferSize + 1) Flush();
        return stagedOutput + used_;
    }

    // The first n bytes of the window are output.
    void Commit(size_t n) {
        if (staged_)
            used_ += n;
        else
            std::fwrite(stagedOutput, 1, n, out_);
    }

    void Put(const void* bytes, size_t n) {
        if (!staged_ || n > kQuillonBufferSize + 1) {
            Flush();
            std::fwrite(bytes, 1, n, out_);
            return;
        }
        std::memcpy(Window(), bytes, n);
        used_ += n;
    }

    // Before anything else is written to any stream, so that the order of
    // output and messages stays what it was.
    void Flush() {
        if (used_ == 0) return;
        std::fwrite(stagedOutput, 1, used_, out_);
        used_ = 0;
    }

  private:
    FILE* out_;
    bool staged_;
    size_t used_ = 0;
};

// The counts line after a checksum failure.  It goes out in the same
// fprintf as the failure line: standard error is unbuffered, so every call
// is a system call of its own.
#define CHECKSUM_COUNTS_LINE "  Byte count = %llu, Frame count = %lu, Message count = %lu\n"

void recordTime(ConvertCounters* c, unsigned week, uint32_t milliseconds) {
    if (c->firstWeek == 0) {
        c->firstWeek = week;
        c->firstMilliseconds = milliseconds;
    }
    c->lastWeek = week;
    c->lastMilliseconds = milliseconds;
}

void recordFrameTime(ConvertCounters* c, const uint8_t* frame) {
    if (frame[kQhSync3] == kQuillonSyncShort) {
        recordTime(c, bytesToUshort(frame + kQshWeek), bytesToUlong(frame + kQshMilliseconds));
    } else {
        recordTime(c, bytesToUshort(frame + kQhWeek), bytesToUlong(frame + kQhMilliseconds));
    }
}

// The sentence up to its checksum digits, then CR LF: the framer keeps only
// the one character that ended it, and a lone CR (or whatever ended it) would
// leave the output without proper NMEA line ends.
void writeSentence(const NmeaParseState& sentence, OutputStage* out) {
    out->Put(sentence.buffer, static_cast<size_t>(sentence.length - 1));
    out->Put("\r\n", 2);
}

bool convertedLengthOk(int length) {
    return length >= 1 && length <= kQuillonBufferSize;
}

class Converter {
  public:
    Converter(const ConvertSettings& settings, const ConvertStreams& streams,
              ConvertCounters* counters, OutputStage* stage)
        : s_(settings), io_(streams), c_(*counters), out_(*stage) {}

    void asciiLine(const char* line, int length) {
        ++c_.frames;
        if (!QuillonChecksumFramedLineOk(line, length)) {
            out_.Flush();
            std::fprintf(io_.diagnostics,
                         "Checksum failure converting ASCII message '%s'\n" CHECKSUM_COUNTS_LINE,
                         line, c_.bytesFramed, c_.frames, c_.messages);
            failedChecksum(reinterpret_cast<const uint8_t*>(line), length);
            return;
        }
        ++c_.messages;
        if (s_.toAscii) {
            out_.Put(line, static_cast<size_t>(length));
            out_.Put("\r\n", 2);
            return;
        }
        if (!s_.dateMode && !s_.toBinary) return;
        uint32_t errors = 0;
        uint8_t* binary = s_.dateMode ? buffer2 : out_.Window();
        const int converted = QuillonAsciiToBinary(line, binary, kQuillonBufferSize, &errors);
        c_.errors += errors;
        if (!convertedLengthOk(converted)) {
            out_.Flush();
            std::fprintf(io_.diagnostics, "Could not convert message '%s'\n", line);
            ++c_.unknownMessages;
        } else if (s_.dateMode) {
            recordFrameTime(&c_, binary);
        } else {
            out_.Commit(static_cast<size_t>(converted));
        }
        if (errors != 0) {
            out_.Flush();
            std::fprintf(io_.diagnostics, "Error converting message '%s'\n", line);
        }
    }

    void binaryFrame(const uint8_t* frame, int length) {
        ++c_.frames;
        const unsigned id = bytesToUshort(frame + kQhMessageId);
        if (__C_QuillonCalcChecksumBin(frame, static_cast<size_t>(length)) != 0) {
            out_.Flush();
            std::fprintf(io_.diagnostics,
                         "Checksum failure converting binary message no %u\n" CHECKSUM_COUNTS_LINE,
                         id, c_.bytesFramed, c_.frames, c_.messages);
            errorLine();
            failedChecksum(frame, length);
            return;
        }
        ++c_.messages;
        if (s_.dateMode) {
            recordFrameTime(&c_, frame);
        } else if (s_.toAscii) {
            uint32_t errors = 0;
            char* text = reinterpret_cast<char*>(out_.Window());
            const int converted =
                QuillonBinaryToAscii(frame, length, text, kQuillonBufferSize, &errors);
            c_.errors += errors;
            if (!convertedLengthOk(converted)) {
                out_.Flush();
                std::fprintf(io_.diagnostics, "Could not convert message %u\n", id);
                ++c_.unknownMessages;
                errorLine();
            } else {
                out_.Commit(static_cast<size_t>(converted));
            }
            if (errors != 0) {
                out_.Flush();
                std::fprintf(io_.diagnostics, "Errors converting message %u\n", id);
                errorLine();
            }
        } else if (s_.toBinary) {
            out_.Put(frame, static_cast<size_t>(length));
        }
    }

    // Noise is shown only when converting to ASCII: in the other modes the
    // output may be binary, or a report that noise would garble.
    void noise(const uint8_t* bytes, int length) {
        if (s_.noiseLevel == 0 || !s_.toAscii) return;
        out_.Flush();
        for (int i = 0; i < length; ++i)
            noise_print(io_.console, s_.noiseLevel, bytes[i]);
    }

  private:
    void errorLine() {
        if (!s_.errorLines) return;
        out_.Flush();
        std::fputs("ERROR\n", io_.console);
    }

    void failedChecksum(const uint8_t* bytes, int length) {
        c_.errors += 1;
        c_.checksumErrors += 1;
        c_.unknownBytes += static_cast<unsigned long>(length);
        noise(bytes, length);
    }

    const ConvertSettings& s_;
    const ConvertStreams& io_;
    ConvertCounters& c_;
    OutputStage& out_;
};

// Forever mode: polls the input until the process is stopped.
int readForever(const ConvertSettings& s, const ConvertStreams& io) {
    for (;;) {
        std::clearerr(io.input);
        const int ch = std::getc(io.input);
        if (ch != EOF) {
            if (s.echoLevel > 1) {
                std::fputc(ch, io.diagnostics);
                std::fflush(io.diagnostics);
            }
            return ch;
        }
        if (std::ferror(io.input)) {
            std::fputs("error\n", io.console);
        } else {
            // End of input for now: wait a little instead of spinning on the CPU.
            const struct timespec pause = {0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
}

} // namespace

int ConvertRun_PositionSource(FILE* source, const ConvertSettings& s, FILE* err,
                              ConvertRange* range) {
    *range = ConvertRange{};
    range->limit = s.limit;
    const char* name = s.sourceName != nullptr ? s.sourceName : "stdin";
    const bool readsTo = s.limit == 0 && s.readTo != 0;
    int64_t size = 0;
    if (fseeko(source, 0, SEEK_END) != 0 || (size = ftello(source)) < 0) {
        const int error = errno;
        std::perror("ftell");
        if (s.seekOffset < 0 || (readsTo && s.readTo < 0)) {
            std::fprintf(err, "Could not find the size of '%s': %s\n", name, std::strerror(error));
            return CONVERT_CANNOT_SEEK;
        }
        size = 0;
    }
    std::rewind(source);
    // More bytes back than the file has: start at its beginning.  Neither
    // sum overflows: size is not negative.
    int64_t offset = s.seekOffset;
    if (offset < 0) offset = size + offset > 0 ? size + offset : 0;
    if (offset > 0 && fseeko(source, static_cast<off_t>(offset), SEEK_SET) != 0) {
        std::fprintf(err, "Could not seek to %lld in '%s': %s\n",
                     static_cast<long long>(s.seekOffset), name, std::strerror(errno));
        return CONVERT_CANNOT_SEEK;
    }
    if (readsTo) {
        const int64_t last = s.readTo < 0 ? s.readTo + size : s.readTo;
        if (last < 0) {
            std::fprintf(err, "Could not read to %lld in '%s': before its start\n",
                         static_cast<long long>(s.readTo), name);
            return CONVERT_CANNOT_SEEK;
        }
        // Both are positions in the file: the difference cannot overflow.
        range->nothing = last <= offset;
        if (!range->nothing) range->limit = last - offset;
    }
    return CONVERT_OK;
}

// Staged only from a file to a file: standard output keeps its own
// buffering, interleaved with the messages as before, and standard input
// is passed on frame by frame.
bool ConvertRun_StagesOutput(const ConvertSettings& s, const ConvertStreams& io) {
    return !s.forever && !s.readStdin && io.output != io.console;
}

void ConvertRun_Loop(const ConvertSettings& s, const ConvertStreams& io, const ConvertRange& range,
                     ConvertCounters* counters) {
    ConvertCounters& c = *counters;
    OutputStage stage(io.output, ConvertRun_StagesOutput(s, io));
    Converter converter(s, io, counters, &stage);
    QuillonParseState parser = QuillonParseInit(0);
    NmeaParseInit(&nmea);
    const bool limited = !s.forever && range.limit > 0;
    if (range.nothing && !s.forever) return;
    const bool showNoise = s.noiseLevel != 0 && s.toAscii;
    const bool forever = s.forever;
    // A file is taken in blocks, so the byte loop runs over a plain array
    // rather than through the stream for every byte.  Standard input is read
    // byte by byte: a block read would hold back a slow pipe or a terminal
    // until the block is full.
    const bool byteAtATime = s.readStdin;
    uint8_t previous = 0;
    size_t blockPosition = 0;
    size_t blockLength = 0;
    // Per-byte counts live in locals and go back to *counters before anything
    // that reports them.
    int64_t bytesRead = c.bytesRead;
    unsigned long long bytesFramed = c.bytesFramed;

    for (;;) {
        uint8_t byte;
        if (forever) {
            byte = static_cast<uint8_t>(readForever(s, io));
        } else if (byteAtATime) {
            const int ch = getc_unlocked(io.input);
            if (ch == EOF) {
                if (std::ferror(io.input)) c.readError = errno != 0 ? errno : EIO;
                break;
            }
            byte = static_cast<uint8_t>(ch);
            ++bytesRead;
            if (limited && bytesRead > range.limit) break;
        } else {
            if (blockPosition == blockLength) {
                errno = 0;
                blockLength = std::fread(inputBlock, 1, sizeof inputBlock, io.input);
                blockPosition = 0;
                if (blockLength < sizeof inputBlock && std::ferror(io.input)) {
                    c.readError = errno != 0 ? errno : EIO;
                    break;
                }
                if (blockLength == 0) break;
            }
            size_t room = blockLength - blockPosition;
            if (limited && static_cast<int64_t>(room) > range.limit - bytesRead) {
                room = static_cast<size_t>(range.limit - bytesRead);
            }
            const size_t taken = FramerRuns_Take(&parser, parsebuf, kQuillonBufferSize, &nmea,
                                                 inputBlock + blockPosition, room, !showNoise);
            if (taken != 0) {
                blockPosition += taken;
                bytesRead += static_cast<int64_t>(taken);
                bytesFramed += taken;
                previous = parser.previous;
                continue;
            }
            byte = inputBlock[blockPosition++];
            ++bytesRead;
            if (limited && bytesRead > range.limit) break;
        }
        const int state = QuillonParseByte(byte, &parser, parsebuf, kQuillonBufferSize);
        // While the NMEA framer hunts, only a '$' can change anything.
        int nmeaState = NMEA_PARSE_HUNTING;
        if (nmea.state != NMEA_PARSE_HUNTING || byte == '$') nmeaState = NmeaParseByte(byte, &nmea);
        ++bytesFramed;

        if (state >= QUILLON_PARSE_BINARY_DONE || nmeaState == NMEA_PARSE_DONE) {
            c.bytesRead = bytesRead;
            c.bytesFramed = bytesFramed;
            // A sentence counts only where a "$" line stands on its own; inside a
            // log frame (a PASSCOM body carrying NMEA, say) it is part of that frame.
            if (nmeaState == NMEA_PARSE_DONE &&
                (state == QUILLON_PARSE_DOLLAR || state == QUILLON_PARSE_DOLLAR_DONE)) {
                writeSentence(nmea, &stage);
            } else if (state == QUILLON_PARSE_ASCII_DONE) {
                converter.asciiLine(reinterpret_cast<const char*>(parsebuf), parser.frameLength);
            } else if (state == QUILLON_PARSE_BINARY_DONE) {
                converter.binaryFrame(parsebuf, parser.frameLength);
            }
        } else if (showNoise && state == QUILLON_PARSE_HUNTING &&
                   !(byte == '\n' && previous == '\r')) {
            // The line feed of a CR LF belongs to the line before, not to the noise.
            converter.noise(&byte, 1);
        }
        previous = byte;
    }
    // After a read error the output is thrown away: nothing more of it is written.
    if (c.readError == 0) stage.Flush();
    c.bytesRead = bytesRead;
    c.bytesFramed = bytesFramed;
    c.discarded = parser.discarded;
}

void ConvertRun_PrintDateReport(FILE* out, const ConvertCounters& c) {
    const double s1 = c.firstMilliseconds / 1000.0;
    const double s2 = c.lastMilliseconds / 1000.0;
    const double t1 = s1 + c.firstWeek * static_cast<double>(kSecondsPerGpsWeek);
    const double t2 = s2 + c.lastWeek * static_cast<double>(kSecondsPerGpsWeek);
    const double d = t2 - t1;
    CalendarTime t{};
    gpstimeToLocaltime(static_cast<int>(c.firstWeek), &t, s1);
    std::fprintf(out, "From week=%d seconds=%0.3f -> %04d-%02d-%02d %02d:%02d:%02d.%03d\n",
                 static_cast<int>(c.firstWeek), s1, t.year, t.month, t.day, t.hour, t.minute,
                 t.second, t.millisecond);
    gpstimeToLocaltime(static_cast<int>(c.lastWeek), &t, s2);
    std::fprintf(out, "To   week=%d seconds=%0.3f -> %04d-%02d-%02d %02d:%02d:%02d.%03d\n",
                 static_cast<int>(c.lastWeek), s2, t.year, t.month, t.day, t.hour, t.minute,
                 t.second, t.millisecond);
    std::fprintf(out, "Time difference = %0.3f seconds\n", d);
    std::fprintf(out, "                = %0.3f minutes\n", d / 60);
    std::fprintf(out, "                = %0.3f hours\n", d / 3600);
    std::fprintf(out, "                = %0.3f days\n", d / 86400);
}

void ConvertRun_PrintStatistics(FILE* err, const ConvertCounters& c) {
    if (c.errors > 0) {
        std::fprintf(err, "Errors = %lld\n", c.errors);
        std::fprintf(err, "Total checksum errors  = %lu\n", c.checksumErrors);
        std::fprintf(err, "      unknown bytes    = %lu\n", c.unknownBytes);
        std::fprintf(err, "      unknown messages = %lu\n", c.unknownMessages);
    }
    std::fprintf(err, "Total discarded characters = %lld\n", c.discarded);
    std::fprintf(err, "Total message count = %lu\n", c.messages);
}
