// A stand-in for a file manager in the journeys: a small window at a given place that, when pressed,
// drags the files named on its command line as a list of files (text/uri-list) through the X server's
// drag-and-drop protocol. When the drag ends it prints what the target did with it (copy, move, link
// or ignore) and ends once the target is done with the files.
//
//   nubo-drag-source X Y PATH-OR-URL...
// A name starting with '/' is a local file; anything else is taken as a URL.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : m_urls(std::move(urls)) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || m_started)
            return;
        m_started = true;
        auto *files = new QMimeData;
        files->setUrls(m_urls);
        auto *drag = new QDrag(this);
        drag->setMimeData(files);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        const char *name = done == Qt::CopyAction   ? "copy"
                           : done == Qt::MoveAction ? "move"
                           : done == Qt::LinkAction ? "link"
                                                    : "ignore";
        std::printf("%s\n", name);
        std::fflush(stdout);
        if (done == Qt::IgnoreAction) {
            QCoreApplication::exit(0);
            return;
        }
        // A target may fetch the files after the drop; the drag is let go once it says it is done
        // (or after a while without an answer).
        connect(drag, &QObject::destroyed, qApp, &QCoreApplication::quit);
        QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
    }

private:
    QList<QUrl> m_urls;
    bool m_started = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: nubo-drag-source X Y PATH-OR-URL...\n");
        return 2;
    }
    QList<QUrl> urls;
    for (const QString &arg : args.mid(2))
        urls.append(arg.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(arg) : QUrl(arg));
    DragSource source(urls);
    source.setWindowTitle(QStringLiteral("drag source"));
    source.setGeometry(args[0].toInt(), args[1].toInt(), 120, 60);
    source.show();
    return app.exec();
}
