// The yardstick for the window's start: a bare Qt window of the main window's size, with
// nothing in it, that reports its first paint as the program does ("trace first-paint NS",
// the steady clock once the paint has reached the screen).
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

class BareWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(192, 192, 192));
        if (reported_) return;
        reported_ = true;
        QTimer::singleShot(0, this, [] {
            const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count();
            std::printf("trace first-paint %lld\n", now);
            std::fflush(stdout);
        });
    }

  private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle("Bare");
    window.setFixedSize(631, 330);
    window.show();
    return app.exec();
}
