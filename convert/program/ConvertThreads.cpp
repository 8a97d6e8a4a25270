// The threaded conversion: every thread, the calling one among them, reads
// the input piece by piece in turn, converts what it read and writes the
// converted pieces in order.

#define _FILE_OFFSET_BITS 64 // files beyond 2 GiB on the 32-bit board

#include "ConvertThreads.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "QuillonChecksum.h"

namespace {

// A piece of 256 KiB converts in about a millisecond: the hand-over costs
// little next to it, and the pieces in flight stay small enough for the
// caches.
size_t g_pieceSize = 256 << 10;
size_t g_reconverted = 0; // pieces of the last run converted again

// The cut is looked for in this many bytes after the nominal end; a frame
// found there must lie whole in the read data.
constexpr size_t kSearch = 2 * kQuillonBufferSize;

struct Slot {
    ConvertBytes input;
    size_t length = 0;
    uint8_t previous = 0; // the byte before the piece
    ConvertChunk chunk;
    bool converted = false; // under the run's lock
};

bool binaryFrameAt(const uint8_t* b, size_t available) {
    if (available < kQuillonShortHeaderSize || b[0] != kQuillonSync1 || b[1] != kQuillonSync2)
        return false;
    size_t header = 0;
    size_t body = 0;
    if (b[2] == kQuillonSyncLong) {
        header = b[3];
        if (header < kQuillonLongHeaderSize || available < header) return false;
        body = static_cast<size_t>(b[kQhMessageLength] | (b[kQhMessageLength + 1] << 8));
    } else if (b[2] == kQuillonSyncShort) {
        header = kQuillonShortHeaderSize;
        body = b[kQshMessageLength];
    } else {
        return false;
    }
    const size_t length = header + body + kQuillonCrcSize;
    return length < kQuillonBufferSize && length <= available &&
           __C_QuillonCalcChecksumBin(b, length) == 0;
}

// A piece converted with fresh framers into its slot's chunk.
void ConvertPiece(const ConvertSettings& s, ConvertEngine* engine, ConvertFramerState* fresh,
                  Slot* slot) {
    ConvertRun_FreshFramers(slot->previous, fresh);
    ConvertRun_Chunk(s, engine, *fresh, slot->input.data(), slot->length, &slot->chunk);
}

// Reads the input into slots: each holds the bytes carried over from the
// cut of the one before, then as much as fits.
class Reader {
  public:
    explicit Reader(FILE* input) : input_(input) {}

    // False at the end of the input (or at a read error, in error()).
    bool Fill(Slot* slot) {
        if (ended_ && carry_.empty()) return false;
        const size_t capacity = g_pieceSize + kSearch;
        if (slot->input.size() < capacity) slot->input.resize(capacity);
        if (!carry_.empty()) std::memcpy(slot->input.data(), carry_.data(), carry_.size());
        size_t length = carry_.size();
        carry_.clear();
        if (!ended_) {
            errno = 0;
            const size_t n = std::fread(slot->input.data() + length, 1, capacity - length, input_);
            if (length + n < capacity) {
                ended_ = true;
                if (std::ferror(input_)) {
                    error_ = errno != 0 ? errno : EIO;
                    return false;
                }
            }
            length += n;
        }
        if (length == 0) return false;
        size_t cut = length;
        if (!ended_) cut = ConvertThreads_FindCut(slot->input.data(), length, g_pieceSize);
        carry_.assign(slot->input.begin() + static_cast<std::ptrdiff_t>(cut),
                      slot->input.begin() + static_cast<std::ptrdiff_t>(length));
        slot->length = cut;
        slot->previous = previous_;
        previous_ = slot->input[cut - 1];
        return true;
    }

    int error() const { return error_; }

  private:
    FILE* input_;
    std::vector<uint8_t> carry_;
    uint8_t previous_ = 0; // the one pass starts with 0
    bool ended_ = false;
    int error_ = 0;
};

// The run: every thread, the calling one and threads - 1 workers, reads the
// next piece into a free slot (one at a time, in order), converts it and, when
// it is the next to write, writes it with every converted piece after it. A
// piece is thus mostly read, converted and written on one core, from its
// caches, and no thread is pushed off its core by a reader or writer of
// its own.
class ThreadedRun {
  public:
    ThreadedRun(const ConvertSettings& s, const ConvertStreams& io, int threads,
                ConvertCounters* total, ConvertProgress progress, void* progressContext)
        : s_(s), io_(io), total_(*total), progress_(progress), progressContext_(progressContext),
          reader_(io.input), reconvertEngine_(ConvertEngine_New(), ConvertEngine_Delete),
          carried_(new ConvertFramerState) {
        for (int i = 0; i < threads * 2; ++i) {
            slots_.emplace_back(new Slot);
            // Room for a piece converted to ASCII at once, instead of
            // growing into it piece by piece.
            slots_.back()->chunk.output.resize(3 * g_pieceSize + 4 * (kQuillonBufferSize + 1));
        }
        ConvertRun_FreshFramers(0, carried_.get());
        for (int i = 1; i < threads; ++i)
            workers_.emplace_back([this] { Work(); });
    }

    ~ThreadedRun() {
        for (std::thread& t : workers_)
            t.join();
    }

    ThreadedRun(const ThreadedRun&) = delete;
    ThreadedRun& operator=(const ThreadedRun&) = delete;

    // On the calling thread, beside the workers; returns when every piece is
    // written.
    void Go() {
        Work();
        total_.readError = readError_;
    }

  private:
    void Work() {
        std::unique_ptr<ConvertEngine, void (*)(ConvertEngine*)> engine(ConvertEngine_New(),
                                                                        ConvertEngine_Delete);
        std::unique_ptr<ConvertFramerState> fresh(new ConvertFramerState);
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            // Another thread reads, or every slot holds a piece not yet written.
            changed_.wait(hold, [this] {
                return Finished() || (!reading_ && !readEnded_ && read_ - written_ < slots_.size());
            });
            if (Finished()) return;
            Slot* slot = slots_[read_ % slots_.size()].get();
            reading_ = true;
            hold.unlock();
            const bool more = reader_.Fill(slot);
            hold.lock();
            reading_ = false;
            if (!more) {
                readEnded_ = true;
                readError_ = reader_.error();
                changed_.notify_all();
                continue;
            }
            slot->converted = false;
            ++read_;
            changed_.notify_all(); // the next piece may be read
            hold.unlock();
            ConvertPiece(s_, engine.get(), fresh.get(), slot);
            hold.lock();
            slot->converted = true;
            WriteReady(&hold);
        }
    }

    bool Finished() const { return readEnded_ && written_ == read_; }

    // Writes the converted pieces from the next one in order, unless another
    // thread is at it (it will write these too). After a read error nothing
    // more is written.
    void WriteReady(std::unique_lock<std::mutex>* hold) {
        if (writing_) return;
        writing_ = true;
        while (written_ < read_) {
            Slot* slot = slots_[written_ % slots_.size()].get();
            if (!slot->converted) break;
            if (readError_ == 0) {
                hold->unlock();
                Write(slot);
                hold->lock();
            }
            ++written_;
            changed_.notify_all(); // a slot is free
        }
        writing_ = false;
    }

    // The piece was converted with fresh framers; unless the one pass would
    // have them hunting here too, it is converted again from where they
    // really stand. Only the writing thread is here.
    void Write(Slot* slot) {
        ConvertFramerState& carried = *carried_;
        if (!ConvertRun_FramersHunting(carried)) {
            ++g_reconverted;
            ConvertRun_Chunk(s_, reconvertEngine_.get(), carried, slot->input.data(), slot->length,
                             &slot->chunk);
        }
        ConvertRun_WriteChunk(io_, slot->chunk, total_);
        ConvertRun_AddCounters(&total_, slot->chunk.counters);
        carried.parser = slot->chunk.end.parser;
        carried.nmea = slot->chunk.end.nmea;
        if (!ConvertRun_FramersHunting(carried) && carried.parser.count > 0)
            std::memcpy(carried.frame, slot->chunk.end.frame,
                        static_cast<size_t>(carried.parser.count));
        if (progress_ != nullptr) progress_(progressContext_, total_.bytesRead);
    }

    const ConvertSettings& s_;
    const ConvertStreams& io_;
    ConvertCounters& total_; // these three and the three below: the writing thread's
    ConvertProgress progress_;
    void* progressContext_;
    Reader reader_; // the reading thread's
    std::unique_ptr<ConvertEngine, void (*)(ConvertEngine*)> reconvertEngine_;
    std::unique_ptr<ConvertFramerState> carried_; // framers at the end of the last piece written

    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::thread> workers_;
    std::mutex lock_;                 // guards what follows
    std::condition_variable changed_; // a piece was read or written, or the input ended
    size_t read_ = 0;                 // pieces read
    size_t written_ = 0;              // pieces written (or passed over after a read error)
    bool reading_ = false;
    bool readEnded_ = false;
    int readError_ = 0;
    bool writing_ = false;
};

} // namespace

int ConvertThreads_Count(int64_t requested) {
    if (requested > 0) return requested > 256 ? 256 : static_cast<int>(requested);
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return cores < 1 ? 1 : cores > 256 ? 256 : static_cast<int>(cores);
}

size_t ConvertThreads_Reconverted() {
    return g_reconverted;
}

void ConvertThreads_SetPieceSize(size_t bytes) {
    g_pieceSize = bytes < 1 ? 1 : bytes;
}

size_t ConvertThreads_FindCut(const uint8_t* bytes, size_t length, size_t from) {
    for (size_t p = from; p < length; ++p) {
        const uint8_t b = bytes[p];
        if (b == kQuillonSync1 && binaryFrameAt(bytes + p, length - p)) return p;
        if ((b == '#' || b == '%') && p > 0 && (bytes[p - 1] == '\n' || bytes[p - 1] == '\r'))
            return p;
    }
    return from < length ? from : length;
}

void ConvertThreads_Run(const ConvertSettings& s, const ConvertStreams& io, int threads,
                        ConvertCounters* counters, ConvertProgress progress,
                        void* progressContext) {
    g_reconverted = 0;
    ThreadedRun run(s, io, threads < 1 ? 1 : threads, counters, progress, progressContext);
    run.Go();
}
