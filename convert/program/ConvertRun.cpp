// The converter's byte loop.  Every input byte goes to the log-frame framer
// and then to the NMEA framer; a complete frame is checked and handled right
// away, in place in the framer's buffer, so nothing is allocated or copied
// per frame beyond the conversion into the second buffer.

#define _FILE_OFFSET_BITS 64 // files beyond 2 GiB on the 32-bit board

#include "ConvertRun.h"

#include <sys/types.h>

#include <algorithm>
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

// The counts line after a checksum failure.
#define CHECKSUM_COUNTS_LINE "  Byte count = %llu, Frame count = %lu, Message count = %lu\n"

struct ConvertEngine {
    uint8_t parsebuf[kQuillonBufferSize];    // the framer's frame buffer
    uint8_t buffer2[kQuillonBufferSize + 1]; // conversions in date mode
    NmeaParseState nmea;
    char message[kQuillonBufferSize + 128]; // one message being written
};

namespace {

// The one pass: its engine, its input block and the area its output to a
// file collects in.  Output to a destination file goes out in large writes:
// a write call per frame costs about as much as converting a short frame,
// and blocks of 256 KiB both ways took a twentieth off a dense log's
// conversion against 64 KiB (larger ones gained nothing more).  Each
// conversion still gets a window of kQuillonBufferSize bytes.
ConvertEngine g_engine;
uint8_t inputBlock[1 << 18];
uint8_t stagedOutput[16 * (kQuillonBufferSize + 1)];

constexpr size_t kWindow = kQuillonBufferSize + 1;

// Where converted output and messages go: to the run's streams (output
// collected in stagedOutput when staged, else written at once), or for a
// piece converted on its own into memory, with each message noted at its
// place in the output.
class OutputStage {
  public:
    OutputStage(const ConvertStreams& io, bool staged)
        : io_(&io), out_(io.output), direct_(!staged), area_(stagedOutput),
          size_(sizeof stagedOutput) {}

    explicit OutputStage(ConvertChunk* chunk) : chunk_(chunk) {
        if (chunk->output.size() < 4 * kWindow) chunk->output.resize(4 * kWindow);
        area_ = chunk->output.data();
        size_ = chunk->output.size();
    }

    // Room for one conversion: kQuillonBufferSize + 1 bytes.
    uint8_t* Window() {
        if (size_ - used_ < kWindow) MakeRoom(kWindow);
        return area_ + used_;
    }

    // The first n bytes of the window are output.
    void Commit(size_t n) {
        if (direct_)
            std::fwrite(area_, 1, n, out_);
        else
            used_ += n;
    }

    void Put(const void* bytes, size_t n) {
        if (direct_) {
            std::fwrite(bytes, 1, n, out_);
            return;
        }
        if (size_ - used_ < n) MakeRoom(n);
        if (size_ - used_ < n) { // only a file's area is this small
            std::fwrite(bytes, 1, n, out_);
            return;
        }
        std::memcpy(area_ + used_, bytes, n);
        used_ += n;
    }

    // Before anything else is written to any stream, so that the order of
    // output and messages stays what it was.
    void Flush() {
        if (chunk_ != nullptr || used_ == 0) return;
        std::fwrite(area_, 1, used_, out_);
        used_ = 0;
    }

    // A message on standard error, or (diagnostics false) on the console.
    void Message(bool diagnostics, const char* text, size_t n) {
        Note(diagnostics, text, n, nullptr);
    }

    // A message followed by the counts line with the counts so far.
    void MessageWithCounts(const char* text, size_t n, const ConvertCounters& c) {
        Note(true, text, n, &c);
    }

    void Finish() {
        if (chunk_ != nullptr) {
            chunk_->outputLength = used_;
        } else {
            Flush();
        }
    }

  private:
    void MakeRoom(size_t n) {
        if (chunk_ == nullptr) {
            Flush();
            return;
        }
        size_t size = chunk_->output.size() * 2;
        while (size - used_ < n)
            size *= 2;
        chunk_->output.resize(size);
        area_ = chunk_->output.data();
        size_ = size;
    }

    void Note(bool diagnostics, const char* text, size_t n, const ConvertCounters* c) {
        if (chunk_ == nullptr) {
            Flush();
            FILE* stream = diagnostics ? io_->diagnostics : io_->console;
            if (c == nullptr) {
                std::fwrite(text, 1, n, stream);
            } else {
                // One write: standard error is unbuffered, so every call is a
                // system call of its own.
                std::fprintf(stream, "%.*s" CHECKSUM_COUNTS_LINE, static_cast<int>(n), text,
                             c->bytesFramed, c->frames, c->messages);
            }
            return;
        }
        const size_t begin = chunk_->text.size();
        chunk_->text.append(text, n);
        std::vector<ConvertNote>& notes = chunk_->notes;
        // Noise comes a byte at a time: one note for a run of it.
        if (c == nullptr && !notes.empty() && notes.back().outputAt == used_ &&
            notes.back().diagnostics == diagnostics && !notes.back().countsLine &&
            notes.back().textEnd == begin) {
            notes.back().textEnd = chunk_->text.size();
            return;
        }
        ConvertNote note{};
        note.outputAt = used_;
        note.diagnostics = diagnostics;
        note.textBegin = begin;
        note.textEnd = chunk_->text.size();
        if (c != nullptr) {
            note.countsLine = true;
            note.bytesFramed = c->bytesFramed;
            note.frames = c->frames;
            note.messages = c->messages;
        }
        notes.push_back(note);
    }

    const ConvertStreams* io_ = nullptr;
    FILE* out_ = nullptr;
    ConvertChunk* chunk_ = nullptr;
    bool direct_ = false;
    uint8_t* area_ = nullptr;
    size_t size_ = 0;
    size_t used_ = 0;
};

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
    Converter(const ConvertSettings& settings, ConvertEngine* engine, ConvertCounters* counters,
              OutputStage* stage)
        : s_(settings), e_(*engine), c_(*counters), out_(*stage), talk_(!settings.quiet) {}

    void asciiLine(const char* line, int length) {
        ++c_.frames;
        if (!QuillonChecksumFramedLineOk(line, length)) {
            if (talk_) {
                out_.MessageWithCounts(
                    e_.message, format("Checksum failure converting ASCII message '%s'\n", line),
                    c_);
            }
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
        uint8_t* binary = s_.dateMode ? e_.buffer2 : out_.Window();
        const int converted = QuillonAsciiToBinary(line, binary, kQuillonBufferSize, &errors);
        c_.errors += errors;
        if (!convertedLengthOk(converted)) {
            say(format("Could not convert message '%s'\n", line));
            ++c_.unknownMessages;
        } else if (s_.dateMode) {
            recordFrameTime(&c_, binary);
        } else {
            out_.Commit(static_cast<size_t>(converted));
        }
        if (errors != 0) say(format("Error converting message '%s'\n", line));
    }

    void binaryFrame(const uint8_t* frame, int length) {
        ++c_.frames;
        const unsigned id = bytesToUshort(frame + kQhMessageId);
        if (__C_QuillonCalcChecksumBin(frame, static_cast<size_t>(length)) != 0) {
            if (talk_) {
                out_.MessageWithCounts(
                    e_.message, format("Checksum failure converting binary message no %u\n", id),
                    c_);
            }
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
                say(format("Could not convert message %u\n", id));
                ++c_.unknownMessages;
                errorLine();
            } else {
                out_.Commit(static_cast<size_t>(converted));
            }
            if (errors != 0) {
                say(format("Errors converting message %u\n", id));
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
        for (int i = 0; i < length; ++i) {
            char text[8];
            const size_t n = noise_format(s_.noiseLevel, bytes[i], text);
            if (n != 0) out_.Message(false, text, n);
        }
    }

  private:
    // A message with one argument, in the engine's message buffer; its length.
    template <typename T> size_t format(const char* pattern, T value) {
        const int n = std::snprintf(e_.message, sizeof e_.message, pattern, value);
        if (n < 0) return 0;
        return std::min(static_cast<size_t>(n), sizeof e_.message - 1);
    }

    void say(size_t n) {
        if (talk_) out_.Message(true, e_.message, n);
    }

    void errorLine() {
        if (s_.errorLines) out_.Message(false, "ERROR\n", 6);
    }

    void failedChecksum(const uint8_t* bytes, int length) {
        c_.errors += 1;
        c_.checksumErrors += 1;
        c_.unknownBytes += static_cast<unsigned long>(length);
        noise(bytes, length);
    }

    const ConvertSettings& s_;
    ConvertEngine& e_;
    ConvertCounters& c_;
    OutputStage& out_;
    bool talk_; // per-frame messages on standard error (not with -q)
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

// Both framers over the input, and what is done with each complete frame.
// Per-byte counts live in locals of the callers and go back to the counters
// before anything that reports them.
class ByteLoop {
  public:
    ByteLoop(const ConvertSettings& s, ConvertEngine* engine, QuillonParseState* parser,
             Converter* converter, OutputStage* stage, ConvertCounters* counters)
        : e_(*engine), parser_(*parser), converter_(*converter), stage_(*stage), c_(*counters),
          showNoise_(s.noiseLevel != 0 && s.toAscii), previous_(parser->previous) {}

    // One byte; framed counts it.
    __attribute__((always_inline)) void Byte(uint8_t byte, unsigned long long framed) {
        const int state = QuillonParseByte(byte, &parser_, e_.parsebuf, kQuillonBufferSize);
        // While the NMEA framer hunts, only a '$' can change anything.
        int nmeaState = NMEA_PARSE_HUNTING;
        if (e_.nmea.state != NMEA_PARSE_HUNTING || byte == '$')
            nmeaState = NmeaParseByte(byte, &e_.nmea);

        if (state >= QUILLON_PARSE_BINARY_DONE || nmeaState == NMEA_PARSE_DONE) {
            c_.bytesFramed = framed;
            // A sentence counts only where a "$" line stands on its own; inside a
            // log frame (a PASSCOM body carrying NMEA, say) it is part of that frame.
            if (nmeaState == NMEA_PARSE_DONE &&
                (state == QUILLON_PARSE_DOLLAR || state == QUILLON_PARSE_DOLLAR_DONE)) {
                writeSentence(e_.nmea, &stage_);
            } else if (state == QUILLON_PARSE_ASCII_DONE) {
                converter_.asciiLine(reinterpret_cast<const char*>(e_.parsebuf),
                                     parser_.frameLength);
            } else if (state == QUILLON_PARSE_BINARY_DONE) {
                converter_.binaryFrame(e_.parsebuf, parser_.frameLength);
            }
        } else if (showNoise_ && state == QUILLON_PARSE_HUNTING &&
                   !(byte == '\n' && previous_ == '\r')) {
            // The line feed of a CR LF belongs to the line before, not to the noise.
            converter_.noise(&byte, 1);
        }
        previous_ = byte;
    }

    // A block of bytes: runs that only store or discard are taken whole.
    // Returns the new framed count.
    unsigned long long Block(const uint8_t* bytes, size_t length, unsigned long long framed) {
        size_t at = 0;
        while (at < length) {
            const size_t taken = FramerRuns_Take(&parser_, e_.parsebuf, kQuillonBufferSize,
                                                 &e_.nmea, bytes + at, length - at, !showNoise_);
            if (taken != 0) {
                at += taken;
                framed += taken;
                previous_ = parser_.previous;
                continue;
            }
            ++framed;
            Byte(bytes[at++], framed);
        }
        return framed;
    }

  private:
    ConvertEngine& e_;
    QuillonParseState& parser_;
    Converter& converter_;
    OutputStage& stage_;
    ConvertCounters& c_;
    bool showNoise_;
    uint8_t previous_;
};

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
                     ConvertCounters* counters, ConvertProgress progress, void* progressContext) {
    ConvertCounters& c = *counters;
    OutputStage stage(io, ConvertRun_StagesOutput(s, io));
    Converter converter(s, &g_engine, counters, &stage);
    QuillonParseState parser = QuillonParseInit(0);
    NmeaParseInit(&g_engine.nmea);
    ByteLoop loop(s, &g_engine, &parser, &converter, &stage, counters);
    const bool limited = !s.forever && range.limit > 0;
    if (range.nothing && !s.forever) return;
    int64_t bytesRead = c.bytesRead;
    unsigned long long bytesFramed = c.bytesFramed;

    if (s.forever) {
        for (;;) {
            const auto byte = static_cast<uint8_t>(readForever(s, io));
            loop.Byte(byte, ++bytesFramed);
        }
    } else if (s.readStdin) {
        // Standard input is read byte by byte: a block read would hold back a
        // slow pipe or a terminal until the block is full.
        for (;;) {
            const int ch = getc_unlocked(io.input);
            if (ch == EOF) {
                if (std::ferror(io.input)) c.readError = errno != 0 ? errno : EIO;
                break;
            }
            ++bytesRead;
            if (limited && bytesRead > range.limit) break;
            loop.Byte(static_cast<uint8_t>(ch), ++bytesFramed);
            if (progress != nullptr && (bytesRead & 0xFFFF) == 0)
                progress(progressContext, bytesRead);
        }
    } else {
        // A file is taken in blocks, so the byte loop runs over a plain array
        // rather than through the stream for every byte.
        for (;;) {
            errno = 0;
            size_t length = std::fread(inputBlock, 1, sizeof inputBlock, io.input);
            if (length < sizeof inputBlock && std::ferror(io.input)) {
                c.readError = errno != 0 ? errno : EIO;
                break;
            }
            if (length == 0) break;
            if (limited && static_cast<int64_t>(length) > range.limit - bytesRead)
                length = static_cast<size_t>(range.limit - bytesRead);
            bytesFramed = loop.Block(inputBlock, length, bytesFramed);
            bytesRead += static_cast<int64_t>(length);
            if (limited && bytesRead >= range.limit) break;
            if (progress != nullptr) progress(progressContext, bytesRead);
        }
    }
    // After a read error the output is thrown away: nothing more of it is written.
    if (c.readError == 0) stage.Finish();
    c.bytesRead = bytesRead;
    c.bytesFramed = bytesFramed;
    c.discarded = parser.discarded;
}

void ConvertRun_FreshFramers(uint8_t previous, ConvertFramerState* state) {
    state->parser = QuillonParseInit(previous);
    NmeaParseInit(&state->nmea);
}

bool ConvertRun_FramersHunting(const ConvertFramerState& state) {
    const int p = state.parser.state;
    const int n = state.nmea.state;
    // A frame just handed over starts over at the next byte like a hunting
    // framer; after a sentence, CR and LF are swallowed and anything else is
    // looked at as in hunting, and a hunting NMEA framer ignores CR and LF.
    const bool parserHunting = p == QUILLON_PARSE_HUNTING || p == QUILLON_PARSE_BINARY_DONE ||
                               p == QUILLON_PARSE_ASCII_DONE || p == QUILLON_PARSE_DOLLAR_DONE;
    const bool nmeaHunting =
        n == NMEA_PARSE_HUNTING || n == NMEA_PARSE_DONE || n == NMEA_PARSE_TRAILER;
    return parserHunting && nmeaHunting && state.parser.count >= 0 &&
           state.parser.count <= kQuillonBufferSize;
}

ConvertEngine* ConvertEngine_New() {
    return new ConvertEngine;
}

void ConvertEngine_Delete(ConvertEngine* engine) {
    delete engine;
}

void ConvertRun_Chunk(const ConvertSettings& s, ConvertEngine* engine,
                      const ConvertFramerState& start, const uint8_t* bytes, size_t length,
                      ConvertChunk* chunk) {
    chunk->outputLength = 0;
    chunk->text.clear();
    chunk->notes.clear();
    chunk->counters = ConvertCounters{};
    QuillonParseState parser = start.parser;
    parser.discarded = 0;
    engine->nmea = start.nmea;
    if (parser.count > 0 && parser.count <= kQuillonBufferSize)
        std::memcpy(engine->parsebuf, start.frame, static_cast<size_t>(parser.count));
    OutputStage stage(chunk);
    Converter converter(s, engine, &chunk->counters, &stage);
    ByteLoop loop(s, engine, &parser, &converter, &stage, &chunk->counters);
    chunk->counters.bytesFramed = loop.Block(bytes, length, 0);
    chunk->counters.bytesRead = static_cast<int64_t>(length);
    chunk->counters.discarded = parser.discarded;
    stage.Finish();
    chunk->end.parser = parser;
    chunk->end.nmea = engine->nmea;
    // The frame collected so far is needed only where the next piece cannot
    // start afresh.
    if (!ConvertRun_FramersHunting(chunk->end) && parser.count > 0 &&
        parser.count <= kQuillonBufferSize)
        std::memcpy(chunk->end.frame, engine->parsebuf, static_cast<size_t>(parser.count));
}

void ConvertRun_WriteChunk(const ConvertStreams& io, const ConvertChunk& chunk,
                           const ConvertCounters& base) {
    size_t written = 0;
    for (const ConvertNote& note : chunk.notes) {
        if (note.outputAt > written) {
            std::fwrite(chunk.output.data() + written, 1, note.outputAt - written, io.output);
            written = note.outputAt;
        }
        FILE* stream = note.diagnostics ? io.diagnostics : io.console;
        const int n = static_cast<int>(note.textEnd - note.textBegin);
        if (note.countsLine) {
            std::fprintf(stream, "%.*s" CHECKSUM_COUNTS_LINE, n, chunk.text.data() + note.textBegin,
                         base.bytesFramed + note.bytesFramed, base.frames + note.frames,
                         base.messages + note.messages);
        } else {
            std::fwrite(chunk.text.data() + note.textBegin, 1, static_cast<size_t>(n), stream);
        }
    }
    if (chunk.outputLength > written)
        std::fwrite(chunk.output.data() + written, 1, chunk.outputLength - written, io.output);
}

void ConvertRun_AddCounters(ConvertCounters* t, const ConvertCounters& p) {
    t->bytesRead += p.bytesRead;
    t->bytesFramed += p.bytesFramed;
    t->frames += p.frames;
    t->messages += p.messages;
    t->errors += p.errors;
    t->checksumErrors += p.checksumErrors;
    t->unknownBytes += p.unknownBytes;
    t->unknownMessages += p.unknownMessages;
    t->discarded += p.discarded;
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
