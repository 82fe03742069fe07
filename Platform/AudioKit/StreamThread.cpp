/*
 * Keeps each stream's ring of decoded frames topped up ahead of the mixer. FillStreams takes a
 * reference to each stream of the system and runs FillStream on it, called either by the stream
 * thread on every pass or by in-step mixing before each chunk. decodeLock covers a whole fill,
 * while ringLock is held only for short looks at the ring, so slow decoding does not hold up
 * whoever reads it. A seek only empties the ring and raises a counter; the next fill moves the
 * decoder.
 */
#include "Platform/AudioKit/KitObjects.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace AudioKit
{
namespace
{
// The stream thread looks at its streams this often, and at once when a
// stream starts playing.
const auto kStreamPassInterval = std::chrono::milliseconds(5);

// The caller holds ringLock and has checked that the frames fit. Writing wraps around the ring:
// with capacity 8, readIndex 6 and count 3 the next frame goes to slot 1.
void Append(StreamState* st, const float* frames, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
    {
        unsigned write = (st->readIndex + st->count) % st->capacity;
        std::memcpy(st->ring + size_t(write) * unsigned(st->channels), frames + size_t(i) * unsigned(st->channels),
                    sizeof(float) * unsigned(st->channels));
        ++st->count;
    }
}

KitVector<StreamState*> CollectStreams(SystemObject* system)
{
    KitVector<StreamState*> streams;
    std::lock_guard<std::recursive_mutex> guard(system->lock);
    for (SoundObject* sound : system->sounds)
        if (sound->stream != nullptr)
        {
            // The reference keeps the state alive once the system lock is dropped, so decoding
            // runs without that lock. FillStreams gives it back.
            sound->stream->references.fetch_add(1);
            streams.push_back(sound->stream);
        }
    return streams;
}

void StreamThreadMain(SystemObject* system)
{
    while (system->streamRunning.load())
    {
        FillStreams(system);
        std::unique_lock<std::mutex> wait(system->streamWakeLock);
        system->streamWake.wait_for(wait, kStreamPassInterval);
    }
}
} // namespace

void FillStream(StreamState* st)
{
    std::lock_guard<std::mutex> decode(st->decodeLock);
    if (st->released || st->decoder == nullptr)
        return;
    // The counter is read before the target. If a newer request slips in between, the check in the
    // loop below sees a different counter and the next pass seeks again.
    const uint32_t seek = st->seekRequest.load();
    if (seek != st->appliedSeek)
    {
        int64_t target;
        {
            std::lock_guard<std::mutex> ring(st->ringLock);
            target = st->seekTarget;
        }
        st->decoder->SeekFrame(target);
        st->appliedSeek = seek;
    }
    bool restarted = false;
    for (;;)
    {
        unsigned want;
        {
            std::lock_guard<std::mutex> ring(st->ringLock);
            if (st->seekRequest.load() != seek)
                return;
            if (st->atEnd)
            {
                if (!st->loop.load())
                    return;
                // A stream that gives nothing right after its start cannot loop.
                if (restarted || !st->decoder->SeekFrame(0))
                {
                    return;
                }
                st->atEnd = false;
                restarted = true;
            }
            want = std::min(st->chunkFrames, st->capacity - st->count);
        }
        // Wait until a worthwhile amount fits. With chunks of 1024 in a ring of 4096, 3500
        // buffered frames leave room for 596, so nothing is read yet. Half the capacity is the
        // limit for rings smaller than two chunks.
        if (want < std::min(st->chunkFrames, st->capacity / 2))
            return;
        int64_t got = st->decoder->ReadFloat(st->scratch, want);
        std::lock_guard<std::mutex> ring(st->ringLock);
        // A seek during the read has already emptied the ring, so these frames belong to the old
        // position and are dropped.
        if (st->seekRequest.load() != seek)
            return;
        if (got > 0)
        {
            Append(st, st->scratch, unsigned(got));
            restarted = false;
        }
        if (got < int64_t(want))
        {
            if (st->decoder->Starved())
                return;
            // The end of the data: a looping stream reads on from the start.
            st->atEnd = true;
            if (!st->loop.load())
                return;
        }
    }
}

void FillStreams(SystemObject* system)
{
    KitVector<StreamState*> streams = CollectStreams(system);
    for (StreamState* st : streams)
    {
        FillStream(st);
        ReleaseStreamReference(st);
    }
}

void RequestStreamSeek(StreamState* st, int64_t frame)
{
    std::lock_guard<std::mutex> ring(st->ringLock);
    st->count = 0;
    st->readIndex = 0;
    st->atEnd = false;
    st->seekTarget = frame;
    st->playedFrames = uint64_t(frame);
    st->seekRequest.fetch_add(1);
}

void ReleaseStreamReference(StreamState* st)
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    if (st->references.fetch_sub(1) != 1)
        return;
    KitFree(st->ring, kMemoryStreamDecode);
    KitFree(st->scratch, kMemoryStreamDecode);
    KitDelete(st, kMemoryStreamDecode);
}

void StartStreamThread(SystemObject* system)
{
    if (system->streamRunning.load())
        return;
    // Set before the thread exists, because its loop tests the flag first and would otherwise end
    // at once.
    system->streamRunning.store(true);
    system->streamThread = std::thread(StreamThreadMain, system);
}

void StopStreamThread(SystemObject* system)
{
    if (!system->streamRunning.load())
        return;
    {
        std::lock_guard<std::mutex> wake(system->streamWakeLock);
        system->streamRunning.store(false);
    }
    system->streamWake.notify_all();
    // The caller must not hold the system lock here: the thread takes it to collect the streams,
    // and the join would never return.
    system->streamThread.join();
}
} // namespace AudioKit
