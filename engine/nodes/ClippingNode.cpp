/*
 * Draws a node's content through a mask made by a separate stencil node. visit() brackets the two
 * drawings between the renderer's clip calls, and the stage callbacks are passed on by hand
 * because the stencil is not among the children.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/core/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil) return;
    // The stencil leaves and joins the stage with this node, so its actions run while it clips.
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    // Assigned after the old stencil has left the stage, as this may drop the last reference to
    // it.
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(renderer, parentTransform);
        return;
    }
    // Needed for the stencil only; Node::visit is given the parent's transform and applies this
    // node's own itself.
    AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    renderer.beginClipMask(alphaThreshold_, inverted_);
    stencil_->visit(renderer, world);
    renderer.beginClipContent();
    Node::visit(renderer, parentTransform);
    renderer.endClip();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    // Leaving runs in the reverse order of entering: stencil first, then the node.
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

}  // namespace engine
