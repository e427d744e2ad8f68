// Decides what a finished bake does; see the header for the generation rule.
#include "canvas/BakeBookkeeping.h"

BakeBookkeeping::Ticket BakeBookkeeping::begin()
{
    // Each begin raises the pending count and stamps the ticket with the current generation.
    ++pending_;
    return Ticket{generation_};
}

BakeBookkeeping::Outcome BakeBookkeeping::finish(Ticket ticket, bool drawing, bool haveChanges)
{
    // A stale ticket leaves the count alone, because newPicture already reset it. The caller is
    // told to settle only when no current bake is still pending.
    if (ticket.generation != generation_)
        return pending_ == 0 ? Outcome::DropStaleAndSettle : Outcome::DropStale;
    // This guard keeps the unsigned count from wrapping below zero.
    if (pending_ > 0)
        --pending_;
    // The bake has already been counted off when a stroke drops it.
    if (drawing)
        return Outcome::DropDuringStroke;
    if (pending_ != 0)
        return Outcome::DropSuperseded;
    if (haveChanges)
        return Outcome::Rebake;
    return Outcome::Apply;
}

void BakeBookkeeping::newPicture()
{
    pending_ = 0;
    ++generation_;
}
