#pragma once
// A message shown on the game screen with an action run when it is clicked.
#include "core/String.h"

class Notification
{
public:
    explicit Notification(String message_) : Message(std::move(message_)) {}
    virtual ~Notification() = default;
    virtual void Action() {}

    String Message;
};
