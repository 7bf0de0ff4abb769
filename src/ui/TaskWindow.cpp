/*
 * Puts a running task on screen and ends the window when the task ends. The task's Notify calls
 * bring in its status, progress and error, ticks poll it, and the bar is drawn from the stored
 * progress and its text. An end or an error sets done, and a tick that sees it closes the window.
 */
#include "ui/TaskWindow.h"

#include "core/StringBuilder.h"
#include "graphics/Graphics.h"
#include "ui/Colour.h"
#include "ui/ErrorMessage.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"

#include <algorithm>
#include <utility>

TaskWindow::TaskWindow(String title_, TaskHandle task_, bool closeWhenDone_)
    : ui::Window({ -1, -1 }, { 240, 60 }), task(std::move(task_)), title(std::move(title_)), closeWhenDone(closeWhenDone_)
{
    auto *titleLabel = &Add<ui::Label>({ 4, 5 }, { size.x - 8, 15 }, title);
    titleLabel->style.horizontalAlign = 0;
    titleLabel->style.verticalAlign = 1;
    titleLabel->textColour = ui::WarnTitleColour;

    statusLabel = &Add<ui::Label>({ 4, 23 }, { size.x - 8, 15 }, String());
    statusLabel->style.horizontalAlign = 0;
    statusLabel->style.verticalAlign = 1;

    // The label exists and the window is current before the task starts, so a notification sent
    // from within Start finds both ready; Close works only on the current window.
    MakeCurrent();
    task->SetListener(this);
    task->Start();
}

TaskWindow::~TaskWindow() = default;

void TaskWindow::NotifyStatus(Task *)
{
    statusLabel->SetText(task->GetStatus());
}

void TaskWindow::NotifyProgress(Task *)
{
    progress = task->GetProgress();
    progressText = progress < 0 ? String("Please wait...") : String::FromParts(progress, "%");
}

void TaskWindow::NotifyError(Task *)
{
    ErrorMessage::Show("Error", task->GetError());
    done = true;
}

void TaskWindow::NotifyDone(Task *)
{
    if (closeWhenDone)
        Close();
    done = true;
}

void TaskWindow::Close()
{
    // While another window is current nothing happens here, deletion included; once done is set, a
    // later tick tries again.
    if (CloseIfCurrent())
        MarkForDeletion();
}

void TaskWindow::OnTick(float dt)
{
    sweep += dt;
    if (sweep > 100)
        sweep = 0;
    task->Poll();
    if (done)
        Close();
}

void TaskWindow::OnDraw()
{
    Graphics *g = Surface();
    const int x = position.x, y = position.y, w = size.x, h = size.y;
    g->ClearRect(x - 2, y - 2, w + 3, h + 3);
    g->DrawRect(x, y, w, h, 255, 255, 255, 255);
    g->DrawLine(x, y + h - 17, x + w - 1, y + h - 17, 255, 255, 255, 255);

    // A progress above 100 is stored as 100 once drawn; its text keeps the number it was given.
    progress = std::min(progress, 100);
    ui::DrawProgressFill(g, x + 2, y + h - 15, w - 4, 13, progress, sweep);
    // White text below 50, negative progress included, black from 50 up.
    const int c = progress >= 50 ? 0 : 255;
    g->DrawText(x + (w - Graphics::TextWidth(progressText)) / 2, y + h - 13, progressText, c, c, c, 255);
}
