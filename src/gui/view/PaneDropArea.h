#pragma once

// What the drop handlers of the view share: watching the drags over the form, and where a drag
// event is in the form.

#include <QPoint>

#include <optional>

class QDropEvent;
class QObject;

namespace nubo {

class CNUBOView;

// Makes the view's form take drops and lets filter see the drag events of the form, the address boxes
// and the lists (a drag over a child reaches it first, and the form after).
void WatchPaneDrops(CNUBOView &view, QObject *filter);

// The position of a drag event sent to watched (the form or one of its children), in the form's
// coordinates; none when watched is not a widget.
std::optional<QPoint> FormPointOf(const CNUBOView &view, QObject *watched, const QDropEvent &event);

} // namespace nubo
