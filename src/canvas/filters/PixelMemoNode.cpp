// Kept pixel blocks and the shared budget (see the header).
//
// Locking: each store has its own mutex; the budget has one for its list of stores. The budget
// may lock a store while holding its own mutex (to drop its pixels), so nothing locks the budget
// while holding a store's mutex.
#include "canvas/filters/PixelMemoNode.h"

#include "platform/ci/detail/Evaluator.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

using ci::PixelRect;
using ci::detail::PixelBuffer;

namespace {

// Enough for the working picture's tonal chain and its blurs several times over.
constexpr std::size_t kDefaultBudgetBytes = std::size_t(384) << 20;

using BlockIndex = std::pair<int, int>;

int floorDivide(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

std::size_t bytesOf(const PixelRect& rect)
{
    return std::size_t(rect.area()) * PixelBuffer::kChannels * sizeof(float);
}

} // namespace

struct PixelMemoNode::Store {
    std::mutex mutex;
    std::map<BlockIndex, std::shared_ptr<const PixelBuffer>> blocks;
    std::atomic<std::size_t> bytes{0};
    std::atomic<std::uint64_t> lastUse{0};

    std::shared_ptr<const PixelBuffer> block(const BlockIndex& index)
    {
        const std::lock_guard lock(mutex);
        const auto found = blocks.find(index);
        return found == blocks.end() ? nullptr : found->second;
    }

    // Forgets every block; answers the bytes freed.
    std::size_t clear()
    {
        const std::lock_guard lock(mutex);
        const std::size_t freed = bytes.exchange(0);
        blocks.clear();
        return freed;
    }
};

namespace {

// Every live store, the bytes they hold together, and who was used last.
class MemoBudget {
public:
    static MemoBudget& shared()
    {
        // Never destroyed: memo nodes held by other statics may go after it at exit.
        static MemoBudget& instance = *new MemoBudget;
        return instance;
    }

    void add(const std::shared_ptr<PixelMemoNode::Store>& store)
    {
        const std::lock_guard lock(mutex_);
        stores_.push_back(store);
    }

    void touch(PixelMemoNode::Store& store) { store.lastUse = ++clock_; }

    // Keeps pixels in store when they fit, dropping the memos used longest ago to make room;
    // false when the block alone would not fit.
    bool keep(PixelMemoNode::Store& store, const BlockIndex& index,
              std::shared_ptr<const PixelBuffer> pixels)
    {
        const std::size_t bytes = bytesOf(pixels->rect());
        {
            const std::lock_guard lock(mutex_);
            if (bytes > budget_)
                return false;
            makeRoom(bytes, &store);
            if (inUse_ + bytes > budget_)
                return false;
            inUse_ += bytes;
        }
        bool inserted = false;
        {
            const std::lock_guard lock(store.mutex);
            inserted = store.blocks.emplace(index, std::move(pixels)).second;
            if (inserted)
                store.bytes += bytes;
        }
        if (!inserted) {
            // Another tile kept the same block first.
            const std::lock_guard lock(mutex_);
            inUse_ -= bytes;
        }
        return true;
    }

    void forget(PixelMemoNode::Store& store)
    {
        const std::lock_guard lock(mutex_);
        inUse_ -= store.clear();
        std::erase_if(stores_,
                      [](const std::weak_ptr<PixelMemoNode::Store>& s) { return s.expired(); });
    }

    void setBudget(std::size_t bytes)
    {
        const std::lock_guard lock(mutex_);
        budget_ = bytes;
        makeRoom(0, nullptr);
    }
    std::size_t budget()
    {
        const std::lock_guard lock(mutex_);
        return budget_;
    }
    std::size_t inUse()
    {
        const std::lock_guard lock(mutex_);
        return inUse_;
    }

private:
    // Drops whole memos, oldest use first, never `keeping`, until `bytes` more fit.
    void makeRoom(std::size_t bytes, const PixelMemoNode::Store* keeping)
    {
        while (inUse_ + bytes > budget_) {
            std::shared_ptr<PixelMemoNode::Store> oldest;
            for (const auto& weak : stores_) {
                const auto store = weak.lock();
                if (!store || store.get() == keeping || store->bytes == 0)
                    continue;
                if (!oldest || store->lastUse < oldest->lastUse)
                    oldest = store;
            }
            if (!oldest)
                return;
            inUse_ -= oldest->clear();
        }
    }

    std::mutex mutex_;
    std::vector<std::weak_ptr<PixelMemoNode::Store>> stores_;
    std::size_t inUse_ = 0;
    std::size_t budget_ = kDefaultBudgetBytes;
    std::atomic<std::uint64_t> clock_{0};
};

PixelRect blockRect(const BlockIndex& index)
{
    return PixelRect::fromSize(index.first * PixelMemoNode::kBlockSize,
                               index.second * PixelMemoNode::kBlockSize, PixelMemoNode::kBlockSize,
                               PixelMemoNode::kBlockSize);
}

// The blocks that region touches.
std::vector<BlockIndex> blocksOf(const PixelRect& region)
{
    std::vector<BlockIndex> indices;
    if (region.isEmpty())
        return indices;
    const int size = PixelMemoNode::kBlockSize;
    for (int by = floorDivide(region.y0, size); by <= floorDivide(region.y1 - 1, size); ++by)
        for (int bx = floorDivide(region.x0, size); bx <= floorDivide(region.x1 - 1, size); ++bx)
            indices.emplace_back(bx, by);
    return indices;
}

} // namespace

ci::Image PixelMemoNode::remembered(const ci::Image& image, Timing timing)
{
    if (image.isNull())
        return {};
    auto memo = std::make_shared<PixelMemoNode>(image.node());
    if (timing == Timing::BeforeTheTiles)
        memo->keepDuringRender();
    return ci::Image(std::move(memo));
}

void PixelMemoNode::setMemoryBudget(std::size_t bytes)
{
    MemoBudget::shared().setBudget(bytes);
}

std::size_t PixelMemoNode::memoryBudget()
{
    return MemoBudget::shared().budget();
}

std::size_t PixelMemoNode::bytesInUse()
{
    return MemoBudget::shared().inUse();
}

PixelMemoNode::PixelMemoNode(ci::detail::NodePtr input)
    : Node(Kind::Area, input->extent(), {input}), store_(std::make_shared<Store>())
{
    MemoBudget::shared().add(store_);
}

PixelMemoNode::~PixelMemoNode()
{
    MemoBudget::shared().forget(*store_);
}

PixelRect PixelMemoNode::regionOfInterest(int, const PixelRect& region) const
{
    PixelRect missing;
    for (const BlockIndex& index : blocksOf(region))
        if (!store_->block(index))
            missing = missing.united(blockRect(index).intersected(domain()));
    return missing;
}

bool PixelMemoNode::keeps(const PixelRect& region) const
{
    return regionOfInterest(0, region.intersected(domain())).isEmpty();
}

void PixelMemoNode::render(const PixelRect& region, PixelBuffer& out,
                           const std::vector<PixelBuffer>& inputs) const
{
    MemoBudget& budget = MemoBudget::shared();
    budget.touch(*store_);
    const PixelBuffer& computed = inputs[0];
    for (const BlockIndex& index : blocksOf(region)) {
        std::shared_ptr<const PixelBuffer> pixels = store_->block(index);
        if (!pixels) {
            const PixelRect whole = blockRect(index).intersected(domain());
            auto block = std::make_shared<PixelBuffer>(whole);
            if (computed.rect().contains(whole)) {
                block->copyFrom(computed);
            } else {
                // Dropped by the budget since the region of interest was asked: compute it here.
                ci::detail::Evaluator().evaluateInto(*Node::inputs().front(), whole, *block);
            }
            budget.keep(*store_, index, block);
            pixels = std::move(block);
        }
        out.copyFrom(PixelBuffer::viewOf(*pixels, pixels->rect().intersected(region)));
    }
}
