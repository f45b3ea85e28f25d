#pragma once

namespace tallisk {

// Puts the focus event of a text field ahead of its caret and selection events.
//
// When a handler gives a field the focus, Qt runs the field's focus-in code, which places the
// caret and selects the text (the result field selects all of it), and only afterwards
// announces the new focus. A screen reader then hears "15 selected" for a field it has not
// been told about, and takes the late focus event for one it already presents, so the field's
// name is never spoken. This handler announces the focus as soon as the first caret,
// selection or text event of a focused field shows that it has the focus, and drops Qt's own
// late announcement of the same focus, so that the reader says "Final result, 15".
//
// Installed once as Qt's accessibility update handler; every event is passed on unchanged
// to the handler that was installed before, or to the platform's accessibility bridge.
void announce_focus_first();

}  // namespace tallisk
