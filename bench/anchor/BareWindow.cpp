// The anchor of the launch figure (bench/launch.py --anchor): a bare Qt
// Widgets program, one 320x568 window with a label, that logs its first
// paint as the application does ("first frame after N ms"); launch.py
// times both from exec, in the same rounds.

#include <QtCore/QElapsedTimer>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <cstdio>

namespace {

QElapsedTimer& sinceStart()
{
    static QElapsedTimer timer;
    return timer;
}

class BareWindow : public QWidget {
public:
    BareWindow()
    {
        resize(320, 568);
        auto* label = new QLabel(QStringLiteral("Qt Widgets"), this);
        label->setGeometry(20, 20, 280, 40);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (!m_logged) {
            m_logged = true;
            std::fprintf(stderr, "first frame after %lld ms\n", static_cast<long long>(sinceStart().elapsed()));
            std::fflush(stderr);
        }
    }

private:
    bool m_logged = false;
};

} // namespace

int main(int argc, char** argv)
{
    sinceStart().start();
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return app.exec();
}
