#pragma once
// Runs the calls of one device (a GPhotoCamera or a SaneScanner) on its library's serial queue
// and hands each result back on the main thread, while a context object lives. The device is
// shared by the tasks queued for it and is destroyed on the queue, after them, so the library
// never sees two calls at once or a call from the GUI thread; only cancel() comes from the main
// thread, which both device classes allow.
//
//   worker.run([](GPhotoCamera& camera) { return listOf(camera); },
//              [this](const Listing& listing) { show(listing); });
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/SerialQueue.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>

template <class Device> class DeviceWorker {
public:
    DeviceWorker(SerialQueue& queue, QObject* context) : queue_(queue), context_(context) {}
    ~DeviceWorker() { release(); }
    DeviceWorker(const DeviceWorker&) = delete;
    DeviceWorker& operator=(const DeviceWorker&) = delete;

    // The device now worked on; the previous one is cancelled and released.
    void setDevice(std::unique_ptr<Device> device)
    {
        release();
        device_ = std::shared_ptr<Device>(std::move(device));
    }
    bool hasDevice() const { return device_ != nullptr; }

    // Runs work(device) on the queue, then done(result) on the main thread unless the context is
    // gone by then. The device's cancel flag is cleared first: a run begins uncancelled.
    template <class Work, class Done> void run(Work work, Done done)
    {
        if (!device_)
            return;
        device_->resetCancel();
        queue_.async([device = device_, work = std::move(work), done = std::move(done),
                      context = QPointer<QObject>(context_)] {
            auto result = work(*device);
            Dispatch::main().async([done, result, context] {
                if (context)
                    done(result);
            });
        });
    }

    // Stops the device's running call (from the main thread).
    void cancel()
    {
        if (device_)
            device_->cancel();
    }

    // Cancels and lets go of the device; it is destroyed on the queue once its tasks are done.
    void release()
    {
        if (!device_)
            return;
        device_->cancel();
        queue_.async([device = std::move(device_)]() mutable { device.reset(); });
    }

private:
    SerialQueue& queue_;
    QObject* context_;
    std::shared_ptr<Device> device_;
};
