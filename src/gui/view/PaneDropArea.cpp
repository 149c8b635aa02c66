#include "PaneDropArea.h"

#include <QDropEvent>

#include "controls/CNUBOEdit.h"
#include "controls/CNUBOListBox.h"
#include "view/CNUBOView.h"

namespace nubo {

void WatchPaneDrops(CNUBOView &view, QObject *filter)
{
    view.Form()->setAcceptDrops(true);
    view.Form()->installEventFilter(filter);
    // The address boxes take drops of their own and the list viewports may: drags over them are seen
    // there first.
    for (const CNUBOView::Side side : {CNUBOView::Left, CNUBOView::Right}) {
        view.AddressBox(side)->installEventFilter(filter);
        view.List(side)->installEventFilter(filter);
        view.List(side)->viewport()->installEventFilter(filter);
    }
}

std::optional<QPoint> FormPointOf(const CNUBOView &view, QObject *watched, const QDropEvent &event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return std::nullopt;
    const QPoint at = event.position().toPoint();
    QWidget *form = view.Form();
    return widget == form ? at : widget->mapTo(form, at);
}

} // namespace nubo
