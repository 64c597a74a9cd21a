/*
 * Captures Qt log output for tests. Constructing a LogCapture installs a static handler that
 * appends each message to the current instance's list under a mutex. Destruction clears the filter
 * rules, restores the previous handler and detaches the instance, so only one capture can be
 * current at a time.
 */
#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// Every message of the process while it lives, with debug output of the app's categories switched on.
class LogCapture
{
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
        QLoggingCategory::setFilterRules(QStringLiteral("vg.*.debug=true\njs.debug=true"));
    }
    ~LogCapture()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

    // The lines holding text.
    QStringList linesWith(const QString &text) const
    {
        QStringList found;
        for (const QString &line : lines()) {
            if (line.contains(text))
                found << line;
        }
        return found;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (!s_current)
            return;
        QMutexLocker lock(&s_current->m_mutex);
        // Each line is the category name, or nothing when the context has none, then a space and
        // the text. The message is not passed on to the previous handler.
        s_current->m_lines << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ')
                                  + message;
    }

    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
