#pragma once
// What tesselon-gui sets up before its window: the Qt back end, the
// application object with its INI profile, the program's own dialog
// templates and the two libraries.
#include <QString>
#include <memory>

#include "platform-qt/QtBackend.h"
#include "platform/afx.h"

class GuiHost {
public:
    // A QApplication must exist. An empty profile path means
    // $XDG_CONFIG_HOME/tesselon-gui/tesselon-gui.ini (~/.config without it).
    // A back end may be given (tests give a subclass); else a QtBackend.
    explicit GuiHost(const QString& strProfilePath = QString(), std::unique_ptr<QtBackend> pUi = nullptr);
    ~GuiHost();
    GuiHost(const GuiHost&) = delete;
    GuiHost& operator=(const GuiHost&) = delete;

    QtBackend& Ui() { return *m_pUi; }
    CWinApp& App() { return m_app; }
    const QString& ProfilePath() const { return m_strProfile; }

private:
    std::unique_ptr<QtBackend> m_pUi;
    CWinApp m_app;
    QString m_strProfile;
};
