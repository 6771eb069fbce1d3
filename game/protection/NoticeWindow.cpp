/*
 * Binds the OK button once in start and toggles ui; the derived class decides in onOk what a press
 * does.
 */
#include "game/protection/NoticeWindow.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

void NoticeWindow::start() {
    eng::dontDestroyOnLoad(&gameObject());
    if (eng::Button* ok = btnOk.get()) ok->onClick.add(this, &NoticeWindow::onOk);
    else eng::Debug::logError(gameObject().name() + ": notice without an OK button");
}

void NoticeWindow::showWindow() {
    // With ui unset, showing does nothing.
    if (ui) ui->setActive(true);
}

void NoticeWindow::hideWindow() {
    if (ui) ui->setActive(false);
}
