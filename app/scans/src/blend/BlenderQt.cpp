/*
 * Shows a running scan as pixmap items in a graphics scene and hands the same frames to a baker
 * for the final image. Callers queue commands; draw() and bake() drain the queue on the scene's
 * thread, where an inserted frame becomes an item placed by chaining its step onto the newest
 * item's pose. bake() then gives the baker the items' absolute poses and their bounding box. Where
 * both locks are held, m_applyLock is taken before m_sceneLock. A scene must be set before a
 * scan's first frame is applied, and again after reset(), or frames get no items.
 */
#include "scans/blend/BlenderQt.h"

#include "config/ConfigCore.h"
#include "config/ConfigManager.h"
#include "foundation/logging/BaseLogger.h"
#include "render/blend/BakerQt.h"
#include "render/blend/BakerThread.h"
#include "scans/blend/CustomItemGroup.h"
#include "scans/blend/CustomPixmapItem.h"
#include "scans/blend/GlowItem.h"

#include <QGraphicsScene>
#include <QMetaObject>
#include <QPixmap>
#include <QPixmapCache>
#include <QPolygonF>
#include <QThread>

#include <opencv2/core/types_c.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <future>
#include <limits>
#include <utility>

namespace rendering {

using Utilities::Types::Basic::poseToTransform;
using Utilities::Types::Basic::transformPose;

namespace {

constexpr const char* kTag = "./rendering/blending/Core.BlenderQt";
// Live pixmaps of a long scan stay in the pixmap cache.
constexpr int kPixmapCacheKilobytes = 800000;
constexpr double kInchesPerMetre = 100.0 / 2.54;
// How long a thread that bakes waits for the scene's thread to bring the last
// frames in; a scene thread that is itself waiting on the engine must not
// hold the bake up for ever.
constexpr std::chrono::seconds kSceneWait{2};

// Never returns null, so the constructor can read its limits through the result at once.
std::shared_ptr<Utilities::ConfigCore> coreSettings()
{
    Utilities::ConfigManager* manager = Utilities::ConfigManager::instance();
    if (std::shared_ptr<Utilities::ConfigCore> core = manager->getConfigCore())
        return core;
    // A profile without the set still reads the built-in defaults.
    return std::make_shared<Utilities::ConfigCore>(manager->getCurrentProfile());
}

// Carries the step by the previous pose's transform. With an absolute pose as previous the result
// is absolute; with another step it is the two steps joined, which addItem() uses when a frame is
// replaced.
BlenderQt::pose2 chained(const BlenderQt::pose2& step, const BlenderQt::pose2& previous)
{
    BlenderQt::pose2 pose = step;
    transformPose(pose, poseToTransform(previous));
    return pose;
}

// The frame's pixels as an opaque premultiplied image (frames are stored
// blue, green, red, alpha); null for a layout the live view cannot show.
QImage frameImage(const Utilities::Types::Basic::ImageWithTransform& frame)
{
    const Utilities::Types::Basic::SharedIplImage& pixels = frame.image();
    if (!pixels || pixels.depth() != IPL_DEPTH_8U || pixels.width() <= 0 || pixels.height() <= 0)
        return {};
    QImage::Format format;
    switch (pixels.channels()) {
    case 4:
        format = QImage::Format_ARGB32;
        break;
    case 3:
        format = QImage::Format_BGR888;
        break;
    default:
        return {};
    }
    // This image borrows the frame's memory and row length; copy() gives the result pixels that
    // can outlive the frame. Passing through RGB32 sets alpha to 255 before premultiplying, so a
    // stored pixel with alpha 0 keeps its colour instead of turning black.
    const QImage view(pixels.data(), pixels.width(), pixels.height(), pixels.bytesPerLine(), format);
    return view.copy()
        .convertToFormat(QImage::Format_RGB32)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The extension just forwards to the blender that created it with its own address, so these calls
// need that blender to be alive.
void BlenderQtExtension::setScene(QGraphicsScene* scene)
{
    m_blender->setScene(scene);
}

void BlenderQtExtension::setGlowValue(double value)
{
    m_blender->setGlowValue(value);
}

void BlenderQtExtension::setGlowVisible(bool visible)
{
    m_blender->setGlowVisible(visible);
}

void BlenderQtExtension::setViewTransform(float x, float y, float dx, float dy, float zoom)
{
    m_blender->setViewTransform(x, y, dx, dy, zoom);
}

// m_replacement reads its limits through m_config, so m_config has to be declared before it in the
// class: members are initialised in declaration order, whatever the order here.
BlenderQt::BlenderQt(bool extendedPainter, bool highlightingOn)
    // Frames are kept on the baker's own thread, off the drawing one.
    : m_baker(std::make_shared<BakerThread>(std::make_shared<BakerQt>()))
    , m_extension(std::make_shared<BlenderQtExtension>(this))
    , m_config(coreSettings())
    , m_replacement(m_config->minimumBlenderTranslation(), m_config->minimumBlenderRotation(),
          m_config->maximalBlenderConsecutiveDiscard())
    , m_highlightingOn(highlightingOn)
    , m_painterType(extendedPainter ? 3 : 2)
{
    QPixmapCache::setCacheLimit(kPixmapCacheKilobytes);
    // Until the engine asks for a resolution, the first frame decides it.
    m_baker->setResolution(0);
}

BlenderQt::~BlenderQt()
{
    // The items may be deleted later on the scene's thread; that queued call holds just the item
    // pointers, so it can run after this object is gone.
    reset();
}

void BlenderQt::addCommand(const Command& command)
{
    m_commands.push(command);
}

void BlenderQt::removeLastFrames(int count)
{
    Command command;
    // In a remove command a negative id is a count from the end and a positive one names a single
    // frame: dropping three frames sends -3.
    command.kind = Command::EType_Remove;
    command.id = -count;
    addCommand(command);
}

// Decides where the next group is made. Items that exist already stay in m_itemScene, which
// workScene() prefers.
void BlenderQt::setScene(QGraphicsScene* scene)
{
    std::lock_guard<std::mutex> lock(m_sceneLock);
    if (m_scene != scene)
        m_scene = scene;
}

QGraphicsScene* BlenderQt::workScene() const
{
    std::lock_guard<std::mutex> lock(m_sceneLock);
    return m_itemScene ? m_itemScene.data() : m_scene.data();
}

void BlenderQt::processCommands()
{
    // Items are made, moved and deleted only on the thread of their scene:
    // the view paints them there.
    QGraphicsScene* scene = workScene();
    // On the scene's own thread the call must not be queued, or the thread would wait for an event
    // that it alone can run. Without a scene the commands are applied right here, so frames still
    // reach the baker.
    if (scene && scene->thread() != QThread::currentThread()) {
        processOnSceneThread(scene);
        return;
    }
    applyQueued();
}

void BlenderQt::processOnSceneThread(QGraphicsScene* scene)
{
    // The promise is shared with the queued call, which may still need it after this function has
    // timed out and returned.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> applied = done->get_future();
    // A scene destroyed before the call runs drops it, and the promise with it.
    QMetaObject::invokeMethod(
        scene,
        [this, alive = std::weak_ptr<int>(m_alive), done] {
            // The weak pointer expires with the blender, so a call that is still queued by then
            // does not touch the destroyed object.
            if (alive.lock())
                applyQueued();
            done->set_value();
        },
        Qt::QueuedConnection);
    // A timeout withdraws nothing: the call stays queued and applies the commands once the scene's
    // thread gets to it.
    if (applied.wait_for(kSceneWait) != std::future_status::ready)
        LoggerSingleton::instance().logWarning(
            kTag, "The live scene did not take the last commands in time; they are left out");
}

void BlenderQt::applyQueued()
{
    std::lock_guard<std::mutex> applying(m_applyLock);
    bool sceneGone = false;
    {
        std::lock_guard<std::mutex> lock(m_sceneLock);
        sceneGone = m_group && !m_itemScene;
    }
    if (sceneGone) {
        // The destroyed scene deleted the items: only the pointers are left.
        LoggerSingleton::instance().logWarning(kTag, "The live scene is gone; its items with it.");
        m_group = nullptr;
        m_glow = nullptr;
        m_items.clear();
        // With no current item, the next frame that gets an item starts a new group, in m_scene.
        m_currentItem = nullptr;
        m_firstItem = nullptr;
        m_currentIndex = -1;
    }
    m_commands.drain(kTag, [this](const Command& command) { apply(command); });
}

void BlenderQt::draw(int, const QMatrix4x4&)
{
    processCommands();
}

void BlenderQt::apply(const Command& command)
{
    switch (command.kind) {
    case Command::EType_InsertImage:
        insertFrame(command);
        break;
    case Command::EType_UpdatePoses:
    case Command::EType_UpdatePosesAlt:
        if (command.poseUpdates)
            applyPoseUpdates(*command.poseUpdates);
        break;
    case Command::EType_Remove:
        remove(command.id);
        break;
    case Command::EType_Highlight:
        // A command without an id set counts as an empty set, which clears the highlight of every
        // item.
        if (m_highlightingOn)
            highlight(command.highlightIds ? *command.highlightIds : Command::HighlightIds{});
        break;
    case Command::EType_DebugInfo:
        LoggerSingleton::instance().logError(kTag, "Debug items not supported yet for BlenderQt. Ignoring");
        break;
    default:
        break;
    }
}

void BlenderQt::reset()
{
    std::lock_guard<std::mutex> applying(m_applyLock);
    m_pendingPoses.clear();
    m_commands.clear();
    m_baker->reset();
    // Has to run before m_itemScene is cleared below, because it looks there for the scene whose
    // thread must delete the items.
    releaseItems();
    m_items.clear();
    m_frameFlags.clear();
    m_firstFrame = true;
    m_currentIndex = -1;
    m_currentItem = nullptr;
    m_firstItem = nullptr;
    m_replacement.clear();
    std::lock_guard<std::mutex> lock(m_sceneLock);
    m_scene = nullptr;
    m_itemScene = nullptr;
}

void BlenderQt::releaseItems()
{
    // Both pointers are taken out of the members first, so no path below leaves a member pointing
    // to an item that is about to be deleted.
    CustomItemGroup* group = std::exchange(m_group, nullptr);
    qt::GlowItem* glow = std::exchange(m_glow, nullptr);
    QPointer<QGraphicsScene> scene;
    {
        std::lock_guard<std::mutex> lock(m_sceneLock);
        scene = m_itemScene;
    }
    if (!group && !glow)
        return;
    // A destroyed scene took its items with it.
    if (!scene)
        return;
    // Deleting an item takes it out of its scene and its group.
    const auto release = [group, glow] {
        delete group;
        delete glow;
    };
    if (scene->thread() == QThread::currentThread())
        release();
    else
        QMetaObject::invokeMethod(scene, release, Qt::QueuedConnection);
}

void BlenderQt::insertFrame(const Command& command)
{
    const Utilities::Types::Basic::ImageWithTransform& frame = command.image;
    const Utilities::Types::Basic::affine2& t = frame.transform();
    if (m_firstFrame) {
        bool invertible = false;
        const QTransform inverse = QTransform(t.a00, t.a01, t.a10, t.a11, t.tx, t.ty).inverted(&invertible);
        // Keeps just the linear part of the inverse: it turns metres into pixels of the first
        // frame, and the whole scan uses it. With a00 = a11 = 0.00005 and a01 = a10 = 0 the scale
        // is 20000 pixels per metre. For a degenerate transform inverted() returns the identity,
        // so that is what remains.
        m_baseTransform = QTransform(inverse.m11(), inverse.m12(), inverse.m21(), inverse.m22(), 0.0, 0.0);
        if (!invertible)
            LoggerSingleton::instance().logError(kTag, "Frame %d has a degenerate transform", frame.tagA());
        m_firstFrame = false;
    }

    const QImage image = frameImage(frame);
    if (image.isNull() && !frame.isEmpty())
        LoggerSingleton::instance().logError(
            kTag, "Frame %d has a pixel layout the live view cannot show", frame.tagA());

    const double w = frame.image().width();
    const double h = frame.image().height();
    // The shift is measured at the frame's centre, not at its origin. A motion that turns the
    // frame about its own centre thus counts as no shift, even when the pose's x and y are not
    // zero.
    const double cx = t.a00 * w / 2 + t.a01 * h / 2 + t.tx;
    const double cy = t.a10 * w / 2 + t.a11 * h / 2 + t.ty;
    const Utilities::Types::Basic::affine2 motion = poseToTransform(command.pose);
    const pose2 displacement{motion.a00 * cx + motion.a01 * cy + motion.tx - cx,
        motion.a10 * cx + motion.a11 * cy + motion.ty - cy, command.pose.phi};

    const std::int32_t index = frame.tagA();
    // Index 0 never replaces a frame, and the short circuit keeps isNearDuplicate() from running
    // for it at all.
    const bool replace = index != 0 && isNearDuplicate(displacement);

    // A frame that gets no item is still flagged and passed to the baker below.
    if (!image.isNull())
        addItem(index, frame, image, replace, command.pose);

    // The replaced frame has to leave the baker before addFrame() below, since removeLast() would
    // otherwise take the new one.
    if (!m_frameFlags.empty() && replace) {
        m_frameFlags.back() = false;
        m_baker->removeLast(1);
    }
    // One flag per inserted frame, in insertion order; true means the baker still holds the frame.
    // After A, B and a B2 that replaced B the flags are true, false, true.
    m_frameFlags.push_back(true);

    // A pose update may arrive before its frame; it waits in m_pendingPoses until the frame is
    // here.
    const auto pending = m_pendingPoses.find(index);
    if (pending != m_pendingPoses.end()) {
        Command::PoseUpdate update;
        // Widened through a signed type, exactly as applyPoseUpdates() widens the item's index, so
        // that the two compare equal for negative indices too.
        update.id = static_cast<std::uint64_t>(static_cast<std::int64_t>(index));
        update.x = pending->second.x;
        update.y = pending->second.y;
        update.phi = pending->second.phi;
        // Erased first, because applyPoseUpdates() parks the pose again when the frame got no
        // item.
        m_pendingPoses.erase(pending);
        applyPoseUpdates({update});
    }

    m_baker->addFrame(frame);
}

bool BlenderQt::isNearDuplicate(const pose2& displacement)
{
    // Only a newest frame that is not the scan's first may be replaced.
    if (!m_currentItem || !m_firstItem || m_currentItem == m_firstItem)
        m_replacement.clear();
    return m_replacement.shouldReplace(displacement.x, displacement.y, displacement.phi);
}

// Returns a divisor that addItem() can use: zero, negative, infinite and NaN factors all become 1.
float BlenderQt::usableSubsampling() const
{
    const float factor = m_liveSubsamplingFactor;
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

// Makes the item for a frame and links it to the newest one. The first item of a group starts at
// the zero pose and also brings the group and the glow into being; later ones get their absolute
// pose by chaining. Without a scene nothing is made.
void BlenderQt::addItem(std::int32_t index, const Utilities::Types::Basic::ImageWithTransform& frame,
    const QImage& image, bool replace, const pose2& relPose)
{
    QGraphicsScene* scene = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_sceneLock);
        scene = m_group ? m_itemScene.data() : m_scene.data();
    }
    if (!scene) {
        LoggerSingleton::instance().logWarning(kTag, "No scene available.");
        return;
    }
    const float f = usableSubsampling();
    // A factor of 4 turns a 640 x 480 frame into a 160 x 120 pixmap; a side never falls below one
    // pixel.
    const QSize size(std::max(1, qRound(image.width() / f)), std::max(1, qRound(image.height() / f)));
    const QPixmap pixmap
        = QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    CustomPixmapItem* item = nullptr;
    if (m_currentItem) {
        item = new CustomPixmapItem(index, relPose, pixmap);
        m_group->addItem(item);
        item->setAbsPose(chained(relPose, m_currentItem->absPose()));
        item->setZValue(index);
    } else {
        m_group = new CustomItemGroup();
        scene->addItem(m_group);
        {
            // workScene() reads this pointer from other threads, hence the lock. From here on it
            // names the scene whose thread handles the items.
            std::lock_guard<std::mutex> lock(m_sceneLock);
            m_itemScene = scene;
        }
        item = new CustomPixmapItem(index, relPose, pixmap);
        // Base transform and scale are static, shared by all items, so it is enough to set them
        // with the first one.
        CustomPixmapItem::setItemBaseTransform(m_baseTransform);
        CustomPixmapItem::setItemScale(f);
        item->setAbsPose(pose2{});
        item->setZValue(index);
        m_group->addItem(item);
        m_firstItem = item;
        m_glow = new qt::GlowItem();
        m_glow->clear();
        scene->addItem(m_glow);
    }
    item->setSmooth(m_config->enableAntiAliasing());
    // The frame's pose turns it about the frame origin, not about its first
    // pixel, so the pixmap sits where that pixel lies in the frame: the
    // transform maps a pixel's index to its centre, and the pixmap starts at
    // the outer corner of pixel (0, 0), half a frame pixel before it.
    const Utilities::Types::Basic::affine2& t = frame.transform();
    // With tx = 0, a00 = 0.00005 and a01 = 0 the corner's x is -0.000025 m, which a base scale of
    // 20000 turns into -0.5 frame pixels.
    const QPointF corner(t.tx - 0.5 * (t.a00 + t.a01), t.ty - 0.5 * (t.a10 + t.a11));
    item->setPixmapOffset(CustomPixmapItem::itemScaleTransform().map(m_baseTransform.map(corner)));

    // The first item is never replaced. The old item must live until here: the new absolute pose
    // was chained onto it, and its step is still read below. If it lay 2 mm from its predecessor
    // and the new frame 0.1 mm further the same way, the new step becomes 2.1 mm.
    if (replace && m_currentItem && m_currentItem != m_firstItem) {
        m_items.erase(m_currentIndex);
        // The new item takes over the replaced one's step from its predecessor.
        item->setRelPose(chained(relPose, m_currentItem->relPose()));
        delete m_currentItem;
    }
    m_currentItem = item;
    m_currentIndex = index;

    m_items.emplace(index, item);
    placeGlow();
}

// Walks updates and items side by side, so the updates must come in ascending id order like the
// map. For items 1 to 5 and updates for 2 and 4, items 2 and 4 take the new poses, 1 and 3 stay,
// and 5 is chained again onto the moved 4. An update without an item is parked for insertFrame().
void BlenderQt::applyPoseUpdates(const Command::PoseUpdates& updates)
{
    auto u = updates.begin();
    auto i = m_items.begin();
    const auto wait = [this](const Command::PoseUpdate& update) {
        m_pendingPoses.emplace(static_cast<std::int32_t>(update.id), pose2{update.x, update.y, update.phi});
    };
    while (u != updates.end() || i != m_items.end()) {
        if (i == m_items.end()) {
            wait(*u);
            ++u;
            continue;
        }
        const std::uint64_t itemId = static_cast<std::uint64_t>(static_cast<std::int64_t>(i->first));
        if (u != updates.end() && u->id == itemId) {
            i->second->setAbsPose(pose2{u->x, u->y, u->phi});
            ++u;
            ++i;
        } else if (u != updates.end() && u->id < itemId) {
            wait(*u);
            ++u;
        } else {
            // Just the items after the last update follow it; those between two updates keep their
            // pose. The first item has no predecessor to be chained to.
            if (u == updates.end() && i != m_items.begin())
                i->second->setAbsPose(chained(i->second->relPose(), std::prev(i)->second->absPose()));
            ++i;
        }
    }
}

void BlenderQt::remove(std::int32_t argument)
{
    // A positive argument takes out one item by its index and leaves the flags and the baker as
    // they are. Unknown indices and the first item are ignored.
    if (argument >= 1) {
        const auto entry = m_items.find(argument);
        if (entry != m_items.end() && entry != m_items.begin())
            deleteItem(entry);
        return;
    }
    // Negated in 64 bits because the smallest 32-bit value has no positive counterpart; a count
    // beyond the inserted frames is cut to their number.
    const std::size_t count = std::min<std::size_t>(
        static_cast<std::size_t>(-static_cast<std::int64_t>(argument)), m_frameFlags.size());
    std::size_t first = m_frameFlags.size() - count;
    // The scene never gives up its first item, so the baker keeps its frame
    // too: otherwise the final image would lack a frame the live view shows.
    if (first == 0 && m_firstItem)
        first = 1;
    // The count covers inserted frames, while the baker and the scene lose just those still
    // flagged. With flags true, false, true a count of 2 removes a single frame.
    int kept = 0;
    for (std::size_t bit = first; bit < m_frameFlags.size(); ++bit) {
        kept += m_frameFlags[bit] ? 1 : 0;
        m_frameFlags[bit] = false;
    }
    m_baker->removeLast(kept);
    // Frames that never got an item can make kept larger than the number of items, so the loop
    // also stops at the first item.
    for (int n = 0; n < kept && m_items.size() > 1; ++n)
        deleteItem(std::prev(m_items.end()));
    m_replacement.markRolledBack();
}

void BlenderQt::deleteItem(std::map<std::int32_t, CustomPixmapItem*>::iterator entry)
{
    if (entry == m_items.begin())
        return;
    // The newest item is the anchor for the next frame, so the predecessor takes that role before
    // the item is deleted. The early return above guarantees that there is one.
    if (entry->second == m_currentItem) {
        LoggerSingleton::instance().logInfo(kTag, "Deleting item with index %d", entry->first);
        const auto previous = std::prev(entry);
        m_currentIndex = previous->first;
        m_currentItem = previous->second;
    }
    delete entry->second;
    m_items.erase(entry);
}

// Sets the state of every item, so those not listed lose an earlier highlight.
void BlenderQt::highlight(const Command::HighlightIds& ids)
{
    for (const auto& [index, item] : m_items)
        item->setHighlighted(ids.count(index) != 0);
}

void BlenderQt::setGlowValue(double value)
{
    if (m_glow)
        m_glow->setValue(float(value));
}

void BlenderQt::setGlowVisible(bool visible)
{
    if (m_glow)
        m_glow->setVisible(visible);
}

void BlenderQt::setViewTransform(float x, float y, float dx, float dy, float zoom)
{
    std::lock_guard<std::mutex> applying(m_applyLock);
    if (m_group) {
        m_group->setPos(x + zoom * dx, y + zoom * dy);
        // The pixmaps were shrunk by the subsampling factor, so the group is enlarged by it again:
        // zoom 2 and factor 4 give scale 8, and a 160 pixel wide pixmap of a 640 pixel frame shows
        // 1280 wide.
        m_group->setScale(zoom * m_liveSubsamplingFactor);
    }
    placeGlow();
}

// Lays the glow around the newest frame. The glow is not a member of the group but a separate item
// in the scene, so it has to copy the group's position and scale, and this must run again whenever
// either of them or the newest item changes.
void BlenderQt::placeGlow()
{
    if (!m_glow || !m_currentItem)
        return;
    const float f = m_liveSubsamplingFactor;
    const QPolygonF corners = m_currentItem->mapToParent(m_currentItem->boundingRect());
    // Polygon order: top-left, top-right, bottom-right, bottom-left.
    const int order[4] = {0, 3, 2, 1};
    float values[8];
    for (int n = 0; n < 4; ++n) {
        values[2 * n] = float(corners[order[n]].x()) * f;
        values[2 * n + 1] = float(corners[order[n]].y()) * f;
    }
    m_glow->setOrigin(m_group->pos());
    // The corners above already carry the factor, so it is divided out of the group's scale: a
    // scale of 8 with factor 4 leaves 2, the plain zoom.
    m_glow->setGlowScale(float(m_group->scale()) / f);
    m_glow->setGeometry(values);
    m_glow->setZValue(m_currentIndex);
}

int BlenderQt::frameCount() const
{
    return int(m_items.size());
}

std::optional<BlenderAbstract::BoundingBox> BlenderQt::boundingBox() const
{
    std::lock_guard<std::mutex> applying(m_applyLock);
    return groupBox();
}

// The caller must hold m_applyLock. It is a plain mutex that cannot be locked twice by one thread,
// which is why bake() calls this and not boundingBox().
std::optional<BlenderAbstract::BoundingBox> BlenderQt::groupBox() const
{
    if (!m_group || !m_firstItem)
        return std::nullopt;
    const double f = m_liveSubsamplingFactor;
    // From group units to full-size live pixels, then through the inverse base transform to
    // metres: a width of 250 with factor 4 is 1000 pixels, or 0.05 m at 20000 pixels per metre.
    const QPolygonF live = QTransform::fromScale(f, f).map(QPolygonF(m_group->boundingRect()));
    const QRectF metres = m_baseTransform.inverted().map(live).boundingRect();
    return BoundingBox{metres.left(), metres.top(), metres.right(), metres.bottom()};
}

std::optional<BlenderAbstract::PixelBoundingBox> BlenderQt::pixelBoundingBox() const
{
    std::lock_guard<std::mutex> applying(m_applyLock);
    if (!m_group || !m_firstItem)
        return std::nullopt;
    const double f = m_liveSubsamplingFactor;
    const QRectF r = m_group->boundingRect();
    const QRectF pixels(r.left() * f, r.top() * f, r.width() * f, r.height() * f);
    PixelBoundingBox box;
    box.minX = qRound(pixels.left());
    box.minY = qRound(pixels.top());
    // The maxima are inclusive: a left edge at 10 and a width of 100 give 10 to 109.
    box.maxX = box.minX + qRound(pixels.width()) - 1;
    box.maxY = box.minY + qRound(pixels.height()) - 1;
    return box;
}

BlenderAbstract::FrameOutline BlenderQt::currentFrameOutline() const
{
    // Returned as it is, without corners, when there is no newest item or its rectangle has no
    // extent.
    FrameOutline outline;
    if (!m_currentItem)
        return outline;
    const double f = m_liveSubsamplingFactor;
    const QPolygonF mapped = m_currentItem->mapToParent(m_currentItem->boundingRect());
    const QRectF rect = QTransform::fromScale(f, f).map(mapped).boundingRect();
    if (rect.width() == 0.0 && rect.height() == 0.0)
        return outline;
    const QPolygonF scaled = QTransform::fromScale(f, f).map(mapped);
    // To the nearest pixel: a corner computed a hair short of a whole pixel
    // is that pixel, not the one before.
    for (int n : {0, 3, 2, 1})
        outline.corners.emplace_back(int(std::lround(scaled[n].x())), int(std::lround(scaled[n].y())));
    const auto [minX, maxX] = std::minmax_element(outline.corners.begin(), outline.corners.end(),
        [](const cv::Point& a, const cv::Point& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(outline.corners.begin(), outline.corners.end(),
        [](const cv::Point& a, const cv::Point& b) { return a.y < b.y; });
    outline.minX = minX->x;
    outline.maxX = maxX->x;
    outline.minY = minY->y;
    outline.maxY = maxY->y;
    return outline;
}

void BlenderQt::setResolution(int dpi)
{
    m_baker->setResolution(dpi);
}

// Counts frames just for painter type 3, which the constructor picks for the extended painter;
// otherwise the answer is 0.
int BlenderQt::textureFrameCount() const
{
    return m_painterType == 3 ? int(m_items.size()) : 0;
}

int BlenderQt::memoryFrameCount() const
{
    return int(m_items.size());
}

// The size of one frame, not of all: the first item's subsampled pixmap at 4 bytes a pixel, so 160
// x 120 gives 76800.
int BlenderQt::liveFrameBytes() const
{
    if (!m_firstItem)
        return 0;
    return m_firstItem->pixmap().width() * m_firstItem->pixmap().height() * 4;
}

std::shared_ptr<core::ImageRawManaged<core::uchar4>> BlenderQt::bake(unsigned maxBytes)
{
    BaseLogger& logger = LoggerSingleton::instance();
    // Brings queued frames, removals and poses in first, so that the image reflects them; from
    // another thread this can wait up to kSceneWait.
    processCommands();
    if (!workScene())
        logger.logWarning(kTag, "Cannot bake without geometry.");
    logger.logInfo(kTag, "Baking image with max size: %d", int(maxBytes));
    BakerBase::Poses poses;
    std::optional<BoundingBox> box;
    {
        // Poses and box are read under one lock so that both describe the same set of items. The
        // lock is released before the baker runs, so further commands can be applied meanwhile.
        std::lock_guard<std::mutex> applying(m_applyLock);
        for (const auto& [index, item] : m_items)
            poses.emplace(index, item->absPose());
        box = groupBox();
    }
    // Without any item there is no box, and the caller gets a null image.
    if (!box)
        return {};
    return m_baker->bake(poses, maxBytes, *box);
}

int BlenderQt::bakerFrameBytes() const
{
    return m_baker->frameBytes();
}

int BlenderQt::bakerFrameCount() const
{
    return m_baker->frameCount();
}

// Estimates the size from the current bounding box and the baker's resolution, at 4 bytes a pixel:
// 0.0254 m square at 300 dpi is 300 x 300 pixels, or 360000 bytes.
int BlenderQt::estimatedBakeBytes() const
{
    const std::optional<BoundingBox> box = boundingBox();
    if (!box)
        return 0;
    const double dpi = m_baker->resolution();
    const auto pixels = [dpi](double metres) { return std::int64_t(metres * kInchesPerMetre * dpi + 0.5); };
    // Computed in 64 bits and then clamped, because a large area at a high resolution can exceed
    // the range of int.
    const std::int64_t bytes = 4 * pixels(box->maxX - box->minX) * pixels(box->maxY - box->minY);
    return int(std::clamp<std::int64_t>(bytes, 0, std::numeric_limits<int>::max()));
}

} // namespace rendering
