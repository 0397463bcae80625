/*
 * Turns queued commands into an ordered list of placed frames, the state that drawing and baking
 * work from. Producers push commands; applyPending drains them in order under m_applyLock, and the
 * handlers edit m_items. A frame starts out chained to its predecessor by a relative pose and
 * keeps that place until an absolute pose arrives for it or a later frame. m_renderLock guards the
 * bounding box and the per-insertion flags, and is taken after m_applyLock where both are held.
 * Each accepted frame also goes to the baker.
 */
#include "render/blend/Blender.h"

#include "foundation/logging/BaseLogger.h"
#include "imgproc/processing/MaskHandler.h"
#include "imgproc/processing/Resizer.h"

#include <boost/make_shared.hpp>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace rendering {

using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender";
std::atomic<bool> g_tiledViews{true};

// The factor the live image starts with; a scan start sets its own.
constexpr double kInitialLiveSubsampling = double(2.2212212f);

cv::Point2d mapPoint(const affine2& t, double x, double y)
{
    return {t.a00 * x + t.a01 * y + t.tx, t.a10 * x + t.a11 * y + t.ty};
}

} // namespace

// Works on a copy, because transformPose changes its argument in place and relPose is needed again
// for each later re-chaining. Without rotation, a previous pose at (10, 0) and a relative one of
// (2, 1) give (12, 1).
void Blender::Item::chainTo(const pose2& previous)
{
    absPose = relPose;
    Utilities::Types::Basic::transformPose(absPose, Utilities::Types::Basic::poseToTransform(previous));
}

// Tells whether there was a texture, so that the caller knows to lower m_texturedCount.
bool Blender::Item::unloadTexture()
{
    if (!texture)
        return false;
    texture->unload();
    texture.reset();
    return true;
}

// Unlike unloadTexture, this keeps the texture loaded and passes it on for reuse; the item is left
// without one.
TextureRef::Pointer Blender::Item::releaseTexture()
{
    TextureRef::Pointer taken;
    taken.swap(texture);
    return taken;
}

Blender::Blender(std::shared_ptr<BakerBase> baker, int frameWidth, int frameHeight, bool enableColors,
    int maxConsecutiveReplace, double pixelSizeX, double pixelSizeY, double minimumTranslation,
    double minimumRotation, bool debugItemsOn, bool highlightingOn)
    : m_baker(std::move(baker))
    , m_pixelSizeX(pixelSizeX)
    , m_pixelSizeY(pixelSizeY)
    , m_frameWidth(frameWidth)
    , m_frameHeight(frameHeight)
    , m_resizer(imgproc::createResizerOpenCV())
    , m_enableColors(enableColors)
    , m_debugItemsOn(debugItemsOn)
    , m_highlightingOn(highlightingOn)
    , m_replacement(minimumTranslation, minimumRotation, maxConsecutiveReplace)
{
    m_painter = boost::make_shared<OpenGL>(m_frameWidth, m_frameHeight, m_enableColors, m_nonPowerOfTwo);
    setLiveSubsamplingFactor(kInitialLiveSubsampling);
}

void Blender::setTiledViews(bool tiled)
{
    g_tiledViews = tiled;
}

bool Blender::tiledViews()
{
    return g_tiledViews;
}

// reset() also clears the baker, so one shared with other owners loses its frames when the blender
// goes.
Blender::~Blender()
{
    reset();
    m_liveBuffer.release();
}

void Blender::addCommand(const Command& command)
{
    m_commands.push(command);
}

// The count travels as a negative id: 3 becomes -3, which apply() sends to rollBack, while ids
// from 1 up name a single frame. So count must not be negative; 0 removes nothing.
void Blender::removeLastFrames(int count)
{
    Command command;
    command.kind = Command::EType_Remove;
    command.id = -count;
    addCommand(command);
}

void Blender::processCommands()
{
    if (m_frozen)
        return;
    applyPending();
}

// The handlers run with m_applyLock held, and the mutex is not recursive: none of them may call
// applyPending, unfreeze or reset.
void Blender::applyPending()
{
    std::lock_guard<std::mutex> applying(m_applyLock);
    // Producers only wait for the queue's swap, never for texture uploads.
    m_commands.drain(kTag, [this](const Command& command) { apply(command); });
}

void Blender::apply(const Command& command)
{
    switch (command.kind) {
    case Command::EType_InsertImage:
        insertImage(command);
        break;
    case Command::EType_UpdatePose:
        updatePose(static_cast<std::uint64_t>(command.id), command.updatePose);
        break;
    case Command::EType_UpdatePoses:
    case Command::EType_UpdatePosesAlt:
        if (command.poseUpdates)
            updatePoses(*command.poseUpdates);
        break;
    case Command::EType_Remove:
        if (command.id >= 1)
            removeById(command.id);
        else
            rollBack(command.id);
        break;
    case Command::EType_Highlight:
        highlight(command.highlightIds.get());
        break;
    case Command::EType_DebugInfo:
        debugInfo(command);
        break;
    default:
        break;
    }
}

// Commands not yet applied are dropped too. The command lock comes first, in the same order as in
// the handlers; the reverse order could deadlock with a drain on another thread.
void Blender::reset()
{
    std::lock_guard<std::mutex> applying(m_applyLock);
    m_commands.clear();
    std::lock_guard<std::mutex> render(m_renderLock);
    for (Item& item : m_items)
        item.unloadTexture();
    if (m_painter)
        m_painter->releaseGrid();
    m_tiles.reset();
    m_tileCursor = 0;
    m_posesChanged = false;
    m_items.clear();
    m_pendingPoses.clear();
    m_expiredIds.clear();
    m_maskHandler.reset();
    m_boundingBox.reset();
    m_replacement.clear();
    m_baker->reset();
    m_frameFlags.clear();
    m_insertionHeld.clear();
    m_texturedCount = 0;
    publishCounts();
}

void Blender::publishCounts()
{
    m_itemCount = int(m_items.size());
}

void Blender::freeze()
{
    // Usually the newest item holds a texture: search from the end.
    std::size_t count = m_items.size();
    while (count > 0 && !m_items[count - 1].texture)
        --count;
    // One past the newest textured item: with 5 items of which the last two have no texture, this
    // is 3. Without any texture it is 0.
    m_freezeCount = std::int32_t(count);
    m_frozen = true;
}

// The flag is cleared first, then the commands that gathered during the freeze are applied in one
// go.
void Blender::unfreeze()
{
    m_freezeCount = -1;
    m_frozen = false;
    applyPending();
}

void Blender::cleanupGl()
{
    if (m_painter)
        m_painter->cleanupGl();
    if (m_tiles)
        m_tiles->cleanupGl();
}

void Blender::applyMask(const ImageWithTransform& frame)
{
    const int width = frame.image().width();
    const int height = frame.image().height();
    // A frame of another size gets a mask of its own size: the old one would
    // be written beyond the frame's pixels.
    if (!m_maskHandler || m_maskHandler->width() != width || m_maskHandler->height() != height) {
        m_maskHandler = std::make_unique<imgproc::MaskHandler>(width, height);
        // The left and top margins round up, the right and bottom ones down: 642 x 482 pixels give
        // 129 (128.4), 73 (72.3), 192 (192.6) and 72 (72.3).
        imgproc::MaskHandler::Margins margins;
        margins.left = int(std::ceil(0.2f * float(width)));
        margins.top = int(std::ceil(0.15f * float(height)));
        margins.right = int(std::floor(0.3f * float(width)));
        margins.bottom = int(std::floor(0.15f * float(height)));
        m_maskHandler->resetMask(margins);
    }
    if (frame.image().channels() == 4)
        m_maskHandler->applyToChannel(frame.image().data(), frame.image().bytesPerLine(), 3);
}

// Wraps the buffer's pixels without copying them and keeps the header from frame to frame. It is
// made anew when the buffer has moved or changed shape, as cv::Mat::create may reallocate. The
// view must not be read after its buffer is released.
const ImageWithTransform& Blender::viewOf(cv::Mat& buffer, ImageWithTransform& view, const affine2& transform)
{
    if (view.image().data() != buffer.data || view.image().width() != buffer.cols
        || view.image().height() != buffer.rows || view.image().channels() != buffer.channels()) {
        view = ImageWithTransform(
            Utilities::Types::Basic::SharedIplImage::createHeader(
                buffer.data, buffer.cols, buffer.rows, IPL_DEPTH_8U, buffer.channels(), int(buffer.step)),
            transform, 0, 0);
    }
    view.setTransform(transform);
    return view;
}

// Returns the frame itself or one of the member views, which the next call overwrites. The order
// of steps matters: the resizer and the grey conversion both work on four channels, so
// three-channel frames are widened first. applyMask must have run before, since it makes the mask
// handler used here.
const ImageWithTransform* Blender::liveImage(const ImageWithTransform& frame)
{
    const Utilities::Types::Basic::SharedIplImage& pixels = frame.image();
    const ImageWithTransform* live = &frame;
    if (pixels.channels() == 3) {
        // The frame itself stays as it is; its four-channel copy gets the
        // border mask the blending pass needs.
        cv::cvtColor(pixels.mat(), m_colourBuffer, cv::COLOR_BGR2BGRA);
        m_maskHandler->applyToChannel(m_colourBuffer.data, int(m_colourBuffer.step), 3);
        live = &viewOf(m_colourBuffer, m_colourView, frame.transform());
    }
    if (m_liveSubsamplingFactor > 1.0) {
        const auto& source = live->image();
        m_resizer->configure(source.width(), source.height(), m_liveSubsamplingFactor);
        m_liveBuffer.create(m_resizer->outputHeight(), m_resizer->outputWidth(), CV_8UC4);
        m_resizer->resize(source.data(), source.bytesPerLine(), m_liveBuffer.data, int(m_liveBuffer.step), 4);
        live = &viewOf(m_liveBuffer, m_liveView, frame.transform());
    }
    if (!m_enableColors) {
        cv::cvtColor(live->image().mat(), m_greyBuffer, cv::COLOR_BGRA2GRAY);
        live = &viewOf(m_greyBuffer, m_greyView, frame.transform());
    }
    return live;
}

void Blender::insertImage(const Command& command)
{
    const ImageWithTransform& frame = command.image;
    const auto& pixels = frame.image();
    // Refused before anything is touched, so a bad frame leaves no item, no flags and nothing in
    // the baker.
    if (!pixels.data() || pixels.width() <= 0 || pixels.height() <= 0 || pixels.depth() != IPL_DEPTH_8U
        || (pixels.channels() != 3 && pixels.channels() != 4)) {
        LoggerSingleton::instance().logError(kTag,
            "Frame %d not inserted: %d x %d pixels of %d channels are not an 8-bit colour frame", command.id,
            pixels.width(), pixels.height(), pixels.channels());
        return;
    }

    applyMask(frame);
    const ImageWithTransform* live = liveImage(frame);

    // The shift is measured at the frame's centre, because a turn about the origin moves the
    // centre even without translation: a quarter turn takes (10, 0) to (0, 10), so dx is -10 and
    // dy is 10.
    const cv::Point2d centre = frame.map({pixels.width() * 0.5, pixels.height() * 0.5});
    const cv::Point2d moved
        = mapPoint(Utilities::Types::Basic::poseToTransform(command.pose), centre.x, centre.y);
    const double dx = moved.x - centre.x;
    const double dy = moved.y - centre.y;

    TextureRef::Pointer taken;
    if (m_texturedCount >= 1 && m_replacement.shouldReplace(dx, dy, command.pose.phi) && !m_items.empty()
        && m_items.back().texture) {
        const Dimensions& held = m_items.back().texture->dimensions();
        // A texture of another size cannot take the new pixels.
        if (held.imageWidth == live->image().width() && held.imageHeight == live->image().height()) {
            // The texture is about to receive other pixels, so tiles that show the old frame must
            // be redrawn without it. The old item stays in the list, as its pose still carries the
            // chain.
            takeOutOfTiles(m_items.back());
            taken = m_items.back().releaseTexture();
            --m_texturedCount;
            std::lock_guard<std::mutex> render(m_renderLock);
            m_frameFlags.back() = 0;
        }
    }

    Item item;
    item.id = static_cast<std::uint64_t>(command.id);
    item.relPose = command.pose;
    item.transform = frame.transform();
    item.painter = m_painter;
    if (taken) {
        m_painter->update(*live, taken);
        item.texture = taken;
    } else {
        item.texture = m_painter->copyImage(*live);
    }
    if (m_items.empty())
        item.chainTo(pose2{});
    else
        item.chainTo(m_items.back().absPose);
    if (m_debugItemsOn) {
        item.debugItem = boost::make_shared<DebugItem>();
        item.debugItem->absPose = item.absPose;
        item.debugItem->relPose = item.relPose;
        item.debugItem->frameToPixel
            = affine2{1.0 / item.transform.a00, 0.0, 0.0, 1.0 / item.transform.a11, 0.0, 0.0};
        item.debugItem->id = command.id;
    }
    // Read before the move below, which may leave item without its texture.
    const bool textured = static_cast<bool>(item.texture);
    m_items.push_back(std::move(item));
    if (textured)
        ++m_texturedCount;
    publishCounts();

    // The pose for this frame may have come before the frame itself; it then replaces the chained
    // one.
    const auto pending = m_pendingPoses.find(command.id);
    if (pending != m_pendingPoses.end()) {
        updatePose(m_items.back().id, pending->second);
        m_pendingPoses.erase(pending);
    }
    // The graph will not name earlier frames again once a later one arrived.
    if (!m_pendingPoses.empty() && m_pendingPoses.rbegin()->first < command.id) {
        // Happens when even the highest waiting id is below the new one: waiting 4 and 5 expire as
        // frame 7 arrives, while 5 and 9 both stay. updatePoses then ignores expired ids that lie
        // below a held item.
        m_expiredIds.insert(m_pendingPoses.begin(), m_pendingPoses.end());
        m_pendingPoses.clear();
    }

    {
        std::lock_guard<std::mutex> render(m_renderLock);
        extendBoundingBox(m_boundingBox, m_items.back());
        m_frameFlags.push_back(textured ? 1 : 0);
        m_insertionHeld.push_back(1);
    }
    // Outside the render lock: readers of the statistics need not wait for
    // the copy. The baker is only touched on this thread.
    m_baker->addFrame(frame);
}

// A binary search, so m_items must stay sorted by id; insertImage appends without sorting and
// relies on frames arriving with rising ids. With ids 1, 3 and 4, a search for 2 stops at 3 and
// reports not found.
std::vector<Blender::Item>::iterator Blender::findItem(std::uint64_t id)
{
    auto found = std::lower_bound(m_items.begin(), m_items.end(), id,
        [](const Item& item, std::uint64_t value) { return item.id < value; });
    return found != m_items.end() && found->id == id ? found : m_items.end();
}

std::vector<Blender::Item>::const_iterator Blender::findItem(std::uint64_t id) const
{
    return const_cast<Blender*>(this)->findItem(id);
}

// Runs upwards, since each item builds on the absolute pose just given to the one before it.
void Blender::rechainFrom(std::size_t index)
{
    for (std::size_t i = index; i < m_items.size(); ++i) {
        if (i == 0)
            m_items[i].absPose = m_items[i].relPose;
        else
            m_items[i].chainTo(m_items[i - 1].absPose);
    }
}

void Blender::updatePose(std::uint64_t id, const pose2& pose)
{
    const auto found = findItem(id);
    if (found == m_items.end())
        return;
    const bool wasUpdated = found->updated;
    found->absPose = pose;
    // Earlier frames are marked along with this one, so the updated items form an unbroken run
    // from the start of the list.
    for (auto item = m_items.begin(); item != found + 1; ++item)
        item->updated = true;
    // If this item was not updated before, none after it was either, so the whole tail can be
    // re-chained without losing an absolute pose.
    if (!wasUpdated)
        rechainFrom(std::size_t(found - m_items.begin()) + 1);
    m_posesChanged = true;
    // Also after moving an item that was placed before: the box must still
    // cover every frame.
    recomputeBoundingBox();
}

// Walks items and updates side by side, so both must be sorted by id. For items 1, 2, 3 and
// updates 2 and 5: item 1 is passed and marked, item 2 takes its pose, item 3 is marked and keeps
// its place, and 5 waits in m_pendingPoses. With update 2 alone, item 3 would be re-chained to
// item 2 unless it was marked earlier.
void Blender::updatePoses(const Command::PoseUpdates& updates)
{
    std::size_t i = 0;
    auto keepPending = [this](const Command::PoseUpdate& u) {
        m_pendingPoses.emplace(static_cast<std::int32_t>(u.id), pose2{u.x, u.y, u.phi});
    };
    for (std::size_t k = 0; k < updates.size();) {
        const Command::PoseUpdate& u = updates[k];
        if (i >= m_items.size()) {
            keepPending(u);
            ++k;
            continue;
        }
        Item& item = m_items[i];
        if (u.id == item.id) {
            item.absPose = pose2{u.x, u.y, u.phi};
            item.updated = true;
            ++k;
            ++i;
        } else if (u.id > item.id) {
            item.updated = true;
            ++i;
        } else {
            if (!m_expiredIds.count(static_cast<std::int32_t>(u.id)))
                keepPending(u);
            ++k;
            // The next update lies beyond this item as well, so none is meant for it; on an equal
            // id the item stays for the next round.
            if (k < updates.size() && updates[k].id > item.id) {
                item.updated = true;
                ++i;
            }
        }
    }
    for (; i < m_items.size(); ++i) {
        if (m_items[i].updated)
            continue;
        if (i == 0)
            m_items[i].absPose = m_items[i].relPose;
        else
            m_items[i].chainTo(m_items[i - 1].absPose);
    }
    m_posesChanged = true;
    recomputeBoundingBox();
}

void Blender::eraseItem(std::vector<Item>::iterator item)
{
    takeOutOfTiles(*item);
    // The items behind the erased one move down by one. With the cursor at 5, erasing index 2
    // makes it 4, so it still points at the same next frame; otherwise one would be skipped.
    if (std::size_t(item - m_items.begin()) < m_tileCursor)
        --m_tileCursor;
    if (item->unloadTexture())
        --m_texturedCount;
    m_items.erase(item);
    publishCounts();
}

void Blender::removeById(std::int32_t id)
{
    const auto found = findItem(static_cast<std::uint64_t>(id));
    if (found == m_items.end())
        return;
    // Pose and index are copied first, because the erase invalidates the iterator.
    const pose2 erasedRel = found->relPose;
    const std::size_t index = std::size_t(found - m_items.begin());
    eraseItem(found);
    {
        // Held insertions and items correspond in order: a later roll-back
        // must not count this frame again.
        std::lock_guard<std::mutex> render(m_renderLock);
        // Finds the held insertion whose rank equals the item's index: with held flags 1, 0, 1, 1
        // and index 1, the zero is skipped and the third entry is cleared.
        std::size_t seen = 0;
        for (std::size_t i = 0; i < m_insertionHeld.size(); ++i) {
            if (!m_insertionHeld[i])
                continue;
            if (seen++ == index) {
                m_insertionHeld[i] = 0;
                m_frameFlags[i] = 0;
                break;
            }
        }
    }
    // The follower was placed relative to the erased frame: it now hangs on
    // the erased frame's predecessor.
    if (index < m_items.size() && !m_items[index].updated)
        Utilities::Types::Basic::transformPose(
            m_items[index].relPose, Utilities::Types::Basic::poseToTransform(erasedRel));
    m_posesChanged = true;
    recomputeBoundingBox();
}

void Blender::rollBack(std::int32_t argument)
{
    std::size_t held = 0;
    {
        std::lock_guard<std::mutex> render(m_renderLock);
        // Widened before the sign change, as the lowest 32-bit value has no positive counterpart.
        // The result is capped at the insertions known: -3 with two of them gives 2.
        const std::size_t m = std::min(std::size_t(-std::int64_t(argument)), m_frameFlags.size());
        const std::size_t first = m_frameFlags.size() - m;
        // Every insertion still held leaves, including frames that handed
        // their texture on: they are in the final image all the same.
        for (std::size_t i = first; i < m_frameFlags.size(); ++i) {
            held += m_insertionHeld[i];
            m_frameFlags[i] = 0;
            m_insertionHeld[i] = 0;
        }
        m_baker->removeLast(int(held));
    }
    // Counts frames still held, not insertions asked for: if the last three flags are 0, 1, 1, two
    // items go, matching what the baker was told.
    for (std::size_t i = 0; i < held && !m_items.empty(); ++i)
        eraseItem(m_items.end() - 1);
    m_replacement.markRolledBack();
    recomputeBoundingBox();
}

// Null ids clear the highlight on every item that has a debug item.
void Blender::highlight(const Command::HighlightIds* ids)
{
    if (!m_debugItemsOn || !m_highlightingOn)
        return;
    for (Item& item : m_items) {
        if (item.debugItem)
            item.debugItem->highlighted = ids && ids->count(static_cast<std::int32_t>(item.id));
    }
}

void Blender::debugInfo(const Command& command)
{
    if (command.id == 0)
        return;
    const auto found = findItem(static_cast<std::uint64_t>(command.id));
    if (found == m_items.end() || !found->debugItem)
        return;
    found->debugItem->debugPoseA = command.debugPoseA;
    found->debugItem->debugPoseB = command.debugPoseB;
}

// All four corners are mapped, since a rotated frame may have its extremes at any of them. With a
// 100 x 50 frame, a scale of 0.5 and a pose at (10, 0) without rotation, the box runs from (10, 0)
// to (60, 25). The caller holds m_renderLock if box is the shared one.
void Blender::extendBoundingBox(std::optional<BoundingBox>& box, const Item& item) const
{
    const affine2 placement = Utilities::Types::Basic::poseToTransform(item.absPose);
    const double w = m_frameWidth;
    const double h = m_frameHeight;
    for (const cv::Point2d corner :
        {cv::Point2d(0, 0), cv::Point2d(w, 0), cv::Point2d(0, h), cv::Point2d(w, h)}) {
        const cv::Point2d inFrame = mapPoint(item.transform, corner.x, corner.y);
        const cv::Point2d placed = mapPoint(placement, inFrame.x, inFrame.y);
        if (!box) {
            box = BoundingBox{placed.x, placed.y, placed.x, placed.y};
            continue;
        }
        box->minX = std::min(box->minX, placed.x);
        box->minY = std::min(box->minY, placed.y);
        box->maxX = std::max(box->maxX, placed.x);
        box->maxY = std::max(box->maxY, placed.y);
    }
}

// The box is built in a local and stored under the lock in one step, so readers get the old or the
// new one and no half-grown box. Without items it becomes empty.
void Blender::recomputeBoundingBox()
{
    std::optional<BoundingBox> box;
    for (const Item& item : m_items)
        extendBoundingBox(box, item);
    std::lock_guard<std::mutex> render(m_renderLock);
    m_boundingBox = box;
}

std::optional<BlenderAbstract::BoundingBox> Blender::boundingBox() const
{
    std::lock_guard<std::mutex> render(m_renderLock);
    return m_boundingBox;
}

} // namespace rendering
