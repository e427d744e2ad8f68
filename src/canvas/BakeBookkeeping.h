#pragma once
// Bookkeeping of the canvas's full-size bakes: how many are queued, and what to do with a bake's
// picture when it comes back. Kept apart from the view so the rules can be tested alone.
//
// Every bake belongs to the picture it was started on (a generation). A new picture starts a
// new generation with nothing pending, so a bake still queued for the old picture can neither
// make the count wrap below zero nor keep it above zero for ever.
#include <cstdint>

class BakeBookkeeping {
public:
    // What the canvas does with a finished bake's picture.
    enum class Outcome {
        Apply,              // the picture becomes the new base
        DropDuringStroke,   // a stroke is in progress: drop it and flag the stroke code
        DropSuperseded,     // later bakes are still pending: the last one decides
        Rebake,             // changes arrived meanwhile: drop it and bake again with all of them
        DropStale,          // it was started on a picture that has since been replaced
        DropStaleAndSettle, // as DropStale, and nothing else is pending: end the waiting
    };

    // A token carried by a queued bake so that its return can be matched to its picture.
    struct Ticket {
        std::uint64_t generation = 0;
    };

    // True while a bake is queued or running for the current picture.
    bool isPending() const { return pending_ != 0; }
    std::uint64_t pendingCount() const { return pending_; }
    // True when the ticket's bake was started on the current picture.
    bool isCurrent(Ticket ticket) const { return ticket.generation == generation_; }

    // A bake is queued on the current picture.
    Ticket begin();
    // A bake came back; decides its fate. `drawing`: a stroke is in progress; `haveChanges`:
    // the display chain changed since the bake was taken.
    Outcome finish(Ticket ticket, bool drawing, bool haveChanges);
    // A new picture became the base: nothing is pending for it.
    void newPicture();

private:
    std::uint64_t pending_ = 0;
    std::uint64_t generation_ = 0;
};
