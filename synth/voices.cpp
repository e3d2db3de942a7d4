// Notes and the voice reserve: which of the card's voices a note takes, and which note makes way.
#include "engine_shared.h"

namespace orvsynth {

void Engine::noteOn(int channel, int key, int velocity) {
    if (velocity == 0) {
        noteOff(channel, key);
        return;
    }
    forParts(channel, [&](int p) { startNote(p, key, velocity); });
}

void Engine::startNote(int p, int key, int velocity) {
    const PartState& s = parts_[p];
    if (key < s.keyLow || key > s.keyHigh) return;
    velocity = std::clamp(velocity * s.velocityDepth / 64 + s.velocityOffset - 64, 1, 127);
    if (!s.poly) { // a mono part ends what it holds
        for (const Held& h : held_)
            if (h.part == p) fl->fluid_synth_noteoff(synth_, h.channel, h.key);
        held_.erase(
            std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.part == p; }),
            held_.end());
    }
    if (s.drum && key >= 0 && key <= 127 && drumNotes_[key].edited() && noteChannel_[p][key] < 0) {
        const int own = freeNoteChannel(p);
        if (own >= 0) {
            noteChannel_[p][key] = own;
            owner_[own] = p;
            noteOfChannel_[own] = key;
        }
    }
    const int c = channelFor(p, key);
    releaseHeld(p, key); // the same key again ends the note before it
    fl->fluid_synth_noteoff(synth_, c, key);
    makeRoomFor(p);
    if (static_cast<int>(held_.size()) >= voices_) return; // every voice is reserved elsewhere
    if (c != p) takeNoteChannel(p, c);
    if (fl->fluid_synth_noteon(synth_, c, key, velocity) != FLUID_OK) return;
    shapeNewVoices(p, c, key);
    held_.push_back(Held{p, c, key, ++order_, false});
}

int Engine::channelFor(int p, int key) const {
    if (!parts_[p].drum || key < 0 || key > 127 || noteChannel_[p][key] < 0) return p;
    return noteChannel_[p][key];
}

// When every voice is in use, the oldest note of a part that plays more than its reserve makes
// way; a part within its reserve never loses a note to another part.
void Engine::makeRoomFor(int p) {
    while (static_cast<int>(held_.size()) >= voices_) {
        int count[partCount] = {};
        for (const Held& h : held_)
            ++count[h.part];
        ++count[p]; // the new note counts for its part
        auto victim = held_.end();
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (count[it->part] <= parts_[it->part].voiceReserve) continue;
            if (victim == held_.end() || it->order < victim->order) victim = it;
        }
        if (victim == held_.end()) return;
        silenceNote(*victim);
        held_.erase(victim);
    }
}

void Engine::silenceNote(const Held& h) {
    // Let go at once. Under a held pedal fluidsynth keeps it sounding to its end, but it no
    // longer takes one of the card's voices.
    fl->fluid_synth_noteoff(synth_, h.channel, h.key);
}

void Engine::releaseHeld(int p, int key) {
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [&](const Held& h) { return h.part == p && h.key == key; }),
                held_.end());
}

void Engine::noteOff(int channel, int key) {
    forParts(channel, [&](int p) {
        fl->fluid_synth_noteoff(synth_, channelFor(p, key), key);
        for (Held& h : held_)
            if (h.part == p && h.key == key) h.released = true;
        if (!parts_[p].sustain) {
            held_.erase(std::remove_if(held_.begin(), held_.end(),
                                       [&](const Held& h) { return h.part == p && h.released; }),
                        held_.end());
        }
    });
}

} // namespace orvsynth
