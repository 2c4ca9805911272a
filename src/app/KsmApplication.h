#pragma once
// The program's application object. Its last-chance handler takes whatever
// an event handler throws and no command guard caught: the error is written
// to standard error and shown in the program's error box, the event counts
// as not handled, and the program goes on (an exception left to unwind
// through the event loop would end it).

#include <QApplication>
#include <QString>

class KsmApplication : public QApplication {
    Q_OBJECT

public:
    KsmApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void reportEscaped(const char* receiverClass, int eventType, const QString& text);

    bool m_reporting = false;
};

// The text shown for an escaped exception that is no standard exception.
QString UnknownEscapedErrorText();
