// The threaded conversion: the calling thread reads the input piece by piece
// and writes the converted pieces in order, converting pieces itself while
// the next one to write is not ready; the workers convert.

#define _FILE_OFFSET_BITS 64 // files beyond 2 GiB on the 32-bit board

#include "ConvertThreads.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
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
    bool ready = false; // converted (under the pool's lock)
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

// The workers, and the queue of pieces waiting for one. The calling thread
// converts pieces too while the piece it is to write next is not ready, so
// a run with N threads has N - 1 workers: no more threads than cores, and
// no worker is pushed off its core whenever the caller wakes up to read or
// write.
class Pool {
  public:
    Pool(const ConvertSettings& s, int workers) : s_(s) {
        for (int i = 0; i < workers; ++i)
            workers_.emplace_back([this] { Work(); });
    }

    ~Pool() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void Submit(Slot* slot) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            slot->ready = false;
            queue_.push_back(slot);
        }
        wake_.notify_one();
    }

    // Returns when slot is converted, converting waiting pieces (slot
    // among them, when no worker has taken it) on the calling thread with
    // its engine in the meantime.
    void Finish(Slot* slot, ConvertEngine* engine, ConvertFramerState* fresh) {
        for (;;) {
            Slot* piece = nullptr;
            {
                std::unique_lock<std::mutex> hold(lock_);
                done_.wait(hold, [this, slot] { return slot->ready || !queue_.empty(); });
                if (slot->ready) return;
                piece = Take();
            }
            ConvertPiece(s_, engine, fresh, piece);
            std::lock_guard<std::mutex> hold(lock_);
            piece->ready = true;
        }
    }

  private:
    // The oldest waiting piece; the lock is held.
    Slot* Take() {
        Slot* slot = queue_.front();
        queue_.pop_front();
        return slot;
    }

    void Work() {
        std::unique_ptr<ConvertEngine, void (*)(ConvertEngine*)> engine(ConvertEngine_New(),
                                                                        ConvertEngine_Delete);
        std::unique_ptr<ConvertFramerState> fresh(new ConvertFramerState);
        for (;;) {
            Slot* slot = nullptr;
            {
                std::unique_lock<std::mutex> hold(lock_);
                wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                slot = Take();
            }
            ConvertPiece(s_, engine.get(), fresh.get(), slot);
            {
                std::lock_guard<std::mutex> hold(lock_);
                slot->ready = true;
            }
            done_.notify_all();
        }
    }

    const ConvertSettings& s_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Slot*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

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
    ConvertCounters& total = *counters;
    g_reconverted = 0;
    std::vector<std::unique_ptr<Slot>> slots;
    const size_t inFlight = static_cast<size_t>(threads) * 2;
    for (size_t i = 0; i < inFlight; ++i) {
        slots.emplace_back(new Slot);
        // Room for a piece converted to ASCII at once, instead of growing
        // into it piece by piece.
        slots.back()->chunk.output.resize(3 * g_pieceSize + 4 * (kQuillonBufferSize + 1));
    }
    std::unique_ptr<ConvertEngine, void (*)(ConvertEngine*)> engine(ConvertEngine_New(),
                                                                    ConvertEngine_Delete);
    // Where the framers stood at the end of the piece last written.
    std::unique_ptr<ConvertFramerState> carried(new ConvertFramerState);
    std::unique_ptr<ConvertFramerState> fresh(new ConvertFramerState);
    ConvertRun_FreshFramers(0, carried.get());
    Reader reader(io.input);
    Pool pool(s, threads - 1);
    size_t read = 0;
    size_t written = 0;
    bool more = true;
    for (;;) {
        while (more && read - written < inFlight) {
            Slot* slot = slots[read % inFlight].get();
            more = reader.Fill(slot);
            if (!more) break;
            pool.Submit(slot);
            ++read;
        }
        if (written == read) break;
        Slot* slot = slots[written % inFlight].get();
        pool.Finish(slot, engine.get(), fresh.get());
        if (reader.error() != 0) {
            ++written; // nothing more is written after a read error
            continue;
        }
        // The piece was converted with fresh framers; unless the one pass
        // would have them hunting here too, convert it again from where
        // they really stand.
        if (!ConvertRun_FramersHunting(*carried)) {
            ++g_reconverted;
            ConvertRun_Chunk(s, engine.get(), *carried, slot->input.data(), slot->length,
                             &slot->chunk);
        }
        ConvertRun_WriteChunk(io, slot->chunk, total);
        ConvertRun_AddCounters(&total, slot->chunk.counters);
        carried->parser = slot->chunk.end.parser;
        carried->nmea = slot->chunk.end.nmea;
        if (!ConvertRun_FramersHunting(*carried) && carried->parser.count > 0)
            std::memcpy(carried->frame, slot->chunk.end.frame,
                        static_cast<size_t>(carried->parser.count));
        ++written;
        if (progress != nullptr) progress(progressContext, total.bytesRead);
    }
    total.readError = reader.error();
}
