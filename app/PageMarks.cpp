// Follows the pages as the panel shows them, whichever control flipped them.
#include "app/PageMarks.h"

#include "platform/SceneObject.h"

double PageMarks::SecondsUntilDue() const {
    for (size_t i = 0; i < marks.size() && i < pages.size(); ++i)
        if (marks[i]->activeSelf() != pages[i]->activeSelf()) return 0;
    return kNothingDue;
}

void PageMarks::OnFrame() {
    for (size_t i = 0; i < marks.size() && i < pages.size(); ++i)
        marks[i]->SetActive(pages[i]->activeSelf());
}
