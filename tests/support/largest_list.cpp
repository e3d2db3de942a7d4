#include "largest_list.h"

using namespace orvgs;

namespace {

SettingEntry* push(SettingEntry* list, int kind) {
    auto* e = new SettingEntry;
    e->kind = static_cast<std::int16_t>(kind);
    e->next = list;
    return e;
}

void set(SettingEntry* e, int index, int value) {
    e->values[index] = static_cast<std::int16_t>(value);
}

// The MIDI channel whose part address is i.
int channelOfPart(int i) {
    if (i == 0) return 10;
    return i <= 9 ? i : i + 1;
}

} // namespace

SettingEntry* buildLargestList() {
    SettingEntry* list = nullptr;
    for (int ch = 1; ch <= 16; ++ch) {
        list = push(list, kindChannel);
        set(list, slot::channel, ch);
        set(list, slot::coarseTune, 64 + ch);
        set(list, slot::cafTvfCutoff, 10 + ch);
        set(list, slot::modLfoRate, 20 + ch);
        set(list, slot::cafLfoRate, 30 + ch);
        set(list, slot::cafAmplitude, 40 + ch);
        set(list, slot::fineTune, 1024 + 60 * ch);
        set(list, slot::modLfoPitch, 50 + ch);
        set(list, slot::cafLfoPitch, 60 + ch);
        set(list, slot::pitchBendRange, ch);
        set(list, slot::resetControllers, 0);
        set(list, slot::activatable, 0);
    }
    for (int note = 27; note <= 88; ++note) {
        list = push(list, kindDrum);
        set(list, slot::note, note);
        set(list, slot::drumPitch, note);
        set(list, slot::drumPan, 127 - note);
        set(list, slot::drumLevel, 100);
        set(list, slot::drumChorusSend, 40);
        set(list, slot::drumReverbSend, 80);
    }
    list = push(list, kindAssign);
    for (int i = 0; i < slotCount; ++i) {
        // 10 voices for the drum part, one for each other part: 25 in all
        list->values[i] = assignWord(channelOfPart(i), i == 0 ? 10 : 1);
    }
    list = push(list, kindTuning);
    set(list, slot::keyShift, 52);
    set(list, slot::masterTune, 1500);
    list = push(list, kindReverb);
    set(list, slot::reverbType, 7);
    set(list, slot::reverbLevel, 64);
    set(list, slot::reverbTime, 90);
    set(list, slot::reverbDelayTime, 30);
    set(list, slot::reverbFeedback, 20);
    list = push(list, kindChorus);
    set(list, slot::chorusLevel, 64);
    set(list, slot::chorusFeedback, 8);
    set(list, slot::chorusDelay, 80);
    set(list, slot::chorusRate, 3);
    set(list, slot::chorusDepth, 19);
    return list;
}

void freeList(SettingEntry* list) {
    while (list != nullptr) {
        SettingEntry* next = list->next;
        delete list;
        list = next;
    }
}

int listLength(const SettingEntry* list) {
    int n = 0;
    for (; list != nullptr; list = list->next)
        ++n;
    return n;
}
