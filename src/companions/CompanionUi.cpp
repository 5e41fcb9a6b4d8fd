/*
 * The companions' Ui calls in Qt. Each message box is a warning with Ok, or with Ok and Cancel,
 * and the answer comes back as Ok or Cancel. The wait cursor uses the application's override
 * cursor, and Beep uses the system beep.
 */
#include "CompanionUi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

velquist::MsgResult CompanionUi::MessageBox(std::string_view text, velquist::MsgButtons buttons, velquist::MsgIcon,
                                            std::string_view caption)
{
    // An empty caption takes the application name, which RunCompanion sets to the program's name.
    const QString title = caption.empty() ? QApplication::applicationName()
                                          : QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    // The caption is decoded as UTF-8, but the text uses the local 8-bit encoding.
    const QString message = QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
    // Every button set other than plain Ok gets Ok and Cancel; the icon is ignored, and every box
    // is a warning.
    const bool withCancel = buttons != velquist::MsgButtons::Ok;
    const auto pressed = QMessageBox::warning(m_parent, title, message,
                                              withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    // Any answer but Cancel, including closing the box, counts as Ok.
    return pressed == QMessageBox::Cancel ? velquist::MsgResult::Cancel : velquist::MsgResult::Ok;
}

// Override cursors stack, so each Begin must be matched by one End to bring the normal cursor
// back.
void CompanionUi::BeginWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void CompanionUi::EndWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

void CompanionUi::Beep() { QApplication::beep(); }
