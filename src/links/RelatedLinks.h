#pragma once

class QWidget;

// The related-reference strip `Picture14` carries one link label per related record
// in the control array `Label32`; element 0 is the design's own.
namespace relatedlinks {

// Unloads the link labels above index 0 and hides `Label32(0)`.
void removeLinkLabels(QWidget* strip);

}  // namespace relatedlinks
