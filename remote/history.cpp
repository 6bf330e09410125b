/*
 * Keeps undo and redo as an ordered array of steps: indexes below done can be undone, those from
 * done to count can be redone. NoteChange either folds a change into the last step or appends a
 * new one, discarding undone steps and dropping the oldest when MostUndoSteps are held; EndDrag
 * closes a drag without a change. Undo and redo take StepToUndo or StepToRedo, apply RecordToApply
 * to its record, then call StepUndone or StepRedone. Comparisons ignore the sample rate while both
 * records leave it to the card.
 */
#include "remote/history.h"

#include <stdio.h>
#include <string.h>

namespace {

// The words of each thing a step can be named after.
struct NamedWords {
    const char* name;
    // Whether this thing's words differ between the two records.
    bool (*differ)(const MixerSettings& a, const MixerSettings& b);
};

bool RateDiffers(const MixerSettings& a, const MixerSettings& b)
{
    if (a.rateLock != b.rateLock) return true;
    // Reached only with equal rateLock: under Auto the card sets the rate, so it counts only when
    // locked.
    return a.rateLock != 0 && a.sampleRate != b.sampleRate;
}

bool FaderDiffers(const MixerSettings& a, const MixerSettings& b, int entry)
{
    return *FaderLeft(&a, entry) != *FaderLeft(&b, entry) || *FaderRight(&a, entry) != *FaderRight(&b, entry);
}

const NamedWords Things[] = {
    {"input source", [](const MixerSettings& a, const MixerSettings& b) { return a.inputSource != b.inputSource; }},
    {"microphone boost", [](const MixerSettings& a, const MixerSettings& b) { return a.micBoost != b.micBoost; }},
    {"phantom power", [](const MixerSettings& a, const MixerSettings& b) { return a.phantom != b.phantom; }},
    {"input monitor", [](const MixerSettings& a, const MixerSettings& b) { return a.inputMonitor != b.inputMonitor; }},
    {"input level", [](const MixerSettings& a, const MixerSettings& b) { return FaderDiffers(a, b, InputFader); }},
    {"output level", [](const MixerSettings& a, const MixerSettings& b) { return FaderDiffers(a, b, OutputFader); }},
    {"master level", [](const MixerSettings& a, const MixerSettings& b) { return FaderDiffers(a, b, MasterFader); }},
    {"latency", [](const MixerSettings& a, const MixerSettings& b) { return a.latency != b.latency; }},
    {"sample rate", RateDiffers},
    {"wheel step", [](const MixerSettings& a, const MixerSettings& b) { return a.wheelStep != b.wheelStep; }},
};

const char AnyWords[] = "settings";

void Name(HistoryStep* step, const StepMark& mark)
{
    // A mark's own nonempty name wins; snprintf cuts it to fit step->name.
    if (mark.name && mark.name[0]) snprintf(step->name, sizeof(step->name), "%s", mark.name);
    else StepNameOf(step->before, step->after, step->name, sizeof(step->name));
}

HistoryStep* LastDone(ChangeHistory* h) { return h->done > 0 ? &h->steps[h->done - 1] : nullptr; }

// Whether a change joins the last step: the same group, and the step's drag still going on,
// or a change of no drag that follows the step's last one within RepeatMs.
bool Joins(const HistoryStep& last, const StepMark& mark, uint32_t now)
{
    if (mark.group == 0 || last.group != mark.group) return false;
    if (last.dragging) return true;
    // Unsigned subtraction keeps the test right across the clock's wrap: lastAt 0xFFFFFF00 and now
    // 0x100 give 512 ms.
    return !last.drag && !mark.held && now - last.lastAt < RepeatMs;
}

void Forget(ChangeHistory* h, int index)
{
    // Shifts the later steps down over the removed one; done drops only when that step was among
    // the undoable ones.
    memmove(&h->steps[index], &h->steps[index + 1], sizeof(HistoryStep) * static_cast<size_t>(h->count - index - 1));
    --h->count;
    if (h->done > index) --h->done;
}

}  // namespace

void ClearHistory(ChangeHistory* history) { memset(history, 0, sizeof(*history)); }

bool StepChanges(const MixerSettings& before, const MixerSettings& after)
{
    MixerSettings a = before, b = after;
    // Both on Auto: the copies get the same rate, so memcmp ignores the card's own changes of it.
    if (a.rateLock == 0 && b.rateLock == 0) b.sampleRate = a.sampleRate;
    return memcmp(&a, &b, sizeof(a)) != 0;
}

void StepNameOf(const MixerSettings& before, const MixerSettings& after, char* name, size_t size)
{
    const char* found = nullptr;
    for (const NamedWords& thing : Things) {
        if (!thing.differ(before, after)) continue;
        // A second differing thing turns the name into AnyWords.
        found = found ? AnyWords : thing.name;
    }
    snprintf(name, size, "%s", found ? found : AnyWords);
}

void NoteChange(ChangeHistory* h, const MixerSettings& before, const MixerSettings& after, const StepMark& mark,
                uint32_t now)
{
    // Only joins when nothing is undone; after an undo every change starts a new step.
    HistoryStep* last = h->done == h->count ? LastDone(h) : nullptr;
    bool changes = StepChanges(before, after);
    if (last && Joins(*last, mark, now)) {
        last->after = after;
        // Once released the step takes no more changes, since Joins refuses repeats into a drag
        // step.
        last->dragging = last->dragging && mark.held;
        last->lastAt = now;
        // A drag that returns to its start, say a fader from 3 to 5 and back to 3, leaves no step.
        if (!StepChanges(last->before, last->after)) Forget(h, h->done - 1);
        else if (!mark.name) Name(last, mark);
        return;
    }
    if (!changes) return;
    // A new step: what was taken back is gone, and the oldest step when there is no room.
    h->count = h->done;
    // Full: the oldest goes, and count and done fall to 49.
    if (h->count == MostUndoSteps) Forget(h, 0);
    HistoryStep* step = &h->steps[h->count++];
    h->done = h->count;
    memset(step, 0, sizeof(*step));
    step->before = before;
    step->after = after;
    step->group = mark.group;
    // A held mark starts a drag step that later changes of its group join until release.
    step->drag = mark.held;
    step->dragging = mark.held;
    step->lastAt = now;
    Name(step, mark);
}

void EndDrag(ChangeHistory* h, int group)
{
    HistoryStep* last = h->done == h->count ? LastDone(h) : nullptr;
    // Group 0 never groups; the drag ends only on the last step and only when nothing is undone.
    if (last && group != 0 && last->group == group) last->dragging = false;
}

const HistoryStep* StepToUndo(const ChangeHistory& h) { return h.done > 0 ? &h.steps[h.done - 1] : nullptr; }

const HistoryStep* StepToRedo(const ChangeHistory& h) { return h.done < h.count ? &h.steps[h.done] : nullptr; }

void StepUndone(ChangeHistory* h)
{
    if (h->done > 0) --h->done;
}

void StepRedone(ChangeHistory* h)
{
    if (h->done < h->count) ++h->done;
}

MixerSettings RecordToApply(const MixerSettings& target, const MixerSettings& current)
{
    MixerSettings record = target;
    // Under Auto the card's present rate is kept instead of the one stored with the step.
    if (record.rateLock == 0) record.sampleRate = current.sampleRate;
    return record;
}
