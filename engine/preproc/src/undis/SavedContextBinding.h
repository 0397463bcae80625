#pragma once

namespace imgproc {

// Remembers which OpenGL context (if any) is current in the calling thread
// and makes it current again when it goes out of scope; with none, it leaves
// the thread without a context.
//
// The GPU undistorter binds its private context only for the length of one
// call. An EGL context stays bound to a thread until that thread lets go of
// it, even after the thread has ended, and while it is bound no other thread
// can make it current: left bound in the scan-loop thread, it could not be
// released from the OpenGL thread. Putting back what was current also leaves
// the caller's own context (the views' one, in the OpenGL thread) as it was.
class SavedContextBinding {
public:
    SavedContextBinding();
    ~SavedContextBinding();
    SavedContextBinding(const SavedContextBinding&) = delete;
    SavedContextBinding& operator=(const SavedContextBinding&) = delete;

    // Leaves the thread without a current context until the saved one is put
    // back, so that GL calls made now touch no context at all.
    static void unbindCurrent();

private:
    void* m_display;
    void* m_draw;
    void* m_read;
    void* m_context;
};

} // namespace imgproc
