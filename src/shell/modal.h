// The waiting screens' two tools: the drawing kit every screen draws with (onto the back
// buffer, skipping a picture that is missing, text without the heap), and `Modal`, the loop
// that waits for the player pass by pass (poll, repaint when due, draw, present, pace, the
// Escape that closed it released) and calls a screen's handlers. A screen is a struct
// derived from Modal: its state, its table of places, and the few handlers it needs.
#pragma once

#include <allegro.h>

#include "platform/platform.h"
#include "shell/places.h"

namespace game {

namespace kit {

inline int white() { return makecol(255, 255, 255); }
inline int black() { return makecol(0, 0, 0); }

// The back buffer all black, when there is one.
void clearbuffer();
// A picture with its mask: onto the back buffer, or onto `dst`.
void sprite(BITMAP* src, int dx, int dy);
void sprite(BITMAP* dst, BITMAP* src, int dx, int dy);
// A panel's picture where the panel goes.
void panel(BITMAP* src, places::PanelId p);
// A piece of a picture, copied (part) or with its mask (maskedpart).
void part(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h);
void maskedpart(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h);
// Text in the game's font, with its top-left corner at (tx, ty): in any colour onto `dst`,
// white onto the back buffer, or white at a place's corner; a number written the same way.
void text(BITMAP* dst, int tx, int ty, int colour, const char* s);
void write(int tx, int ty, const char* s);
void write(places::Id at, const char* s);
void writenumber(int tx, int ty, int value);
void writenumber(places::Id at, int value);
// The world's view as the world left it: the cell's picture in the view's place, its
// first `height` rows.
void mapview(int height = places::VIEWH);
// Drawing onto the back buffer kept inside the view (set_clip_rect; the caller takes the
// clip off again).
void clipview();
// The pointer's picture at the mouse position.
void drawpointer(int mx, int my);
// Frees the picture held in b and holds n instead.
void replace(BITMAP*& b, BITMAP* n);

}  // namespace kit

// A screen that waits for the player. run() loops, one pass at a time:
//
//   1. closes(): the keys that close the screen (Escape unless the screen says otherwise);
//   2. the pointer: polled, the left button read (before the position where the screen reads
//      it first), the position read;
//   3. when the picture is due (the first pass, after touch(), whenever the pointer moved)
//      and there is a back buffer: draw(), the pointer, over(), and presented (where `show`
//      says);
//   4. keys(): the keys the screen reads while open;
//   5. the left button read (unless read in 2) and handed to button();
//   6. pace.
//
// A handler's answer ends the screen or keeps it open; closing (by closes() or a handler's
// Next::close) ends with closed(), by default the wait for the Escape to be let go, so that
// the key that closed this screen does not also act on the one under it. run() returns
// `result`. The order of the reads is each screen's own, kept by its flags: recorded runs
// replay the seam's calls in order, so a screen reads the machine in the same order always.
class Modal {
 public:
  enum class Next {
    stay,     // the screen stays open
    leave,    // it ends now; the handler has done what the leaving needs
    close,    // it ends now, as the close keys end it (closed())
    endpass,  // it ends as the close keys end it, once this pass is over (its pace)
  };
  // When a picture drawn in a pass is presented.
  enum class Show {
    drawn,       // as soon as it is drawn
    afterkeys,   // after keys() has read the keys of the pass
    afterclick,  // after button(), with last() drawn over it first
    nextpass,    // at the start of the next pass, after closes() (and once before the first)
  };

  virtual ~Modal() = default;

  int run();
  // The picture is drawn again in the next pass: whatever changes it calls this.
  void touch() { repaint_.touch(); }

 protected:
  // The keys that close the screen, read at the start of each pass.
  virtual bool closes() { return plat::key(KEY_ESC); }
  // What closing does after the loop (the close keys' Next::close and Next::endpass too).
  virtual void closed() { plat::waitkeyrelease(KEY_ESC); }
  // The picture under the pointer; what goes over the pointer; the pointer itself.
  virtual void draw(int mx, int my) = 0;
  virtual void over(int, int) {}
  virtual void pointer(int mx, int my) { kit::drawpointer(mx, my); }
  // Drawn over the picture just before it is presented, with Show::afterclick.
  virtual void last(int, int) {}
  // The keys the screen reads in each pass.
  virtual Next keys() { return Next::stay; }
  // Whether the left button is down (the screens that read more with it say so here).
  virtual bool pressed() { return (plat::mouse_b() & 1) != 0; }
  // The left button in each pass, down or not; by default click() when it is down.
  virtual Next button(bool down, int mx, int my) { return down ? click(mx, my) : Next::stay; }
  virtual Next click(int, int) { return Next::stay; }

  // The screen's reading order.
  bool mouse = true;        // the pointer is read (a screen of keys alone reads none)
  bool buttonfirst = false;  // the button is read before the position (a position read
                             // after it is at least as new as the click)
  bool closelate = false;   // closes() is read after the picture is presented, and the
                            // screen ends after the pass's button and pace
  Show show = Show::drawn;
  int result = 0;
  // Ends the screen now with `r` as run()'s result.
  Next leavewith(int r) {
    result = r;
    return Next::leave;
  }

 private:
  int finish(Next n);
  plat::Repaint repaint_;
};

}  // namespace game
