/*
 * Does nothing on each report by default, so a listener overrides only those it needs.
 */
#include "ui/TaskListener.h"

void TaskListener::NotifyDone(Task *) {}
void TaskListener::NotifyError(Task *) {}
void TaskListener::NotifyProgress(Task *) {}
void TaskListener::NotifyStatus(Task *) {}
TaskListener::~TaskListener() = default;
