#pragma once

class QWidget;

// The related-reference strip `ctl::referenceStrip` carries one link label per related record
// in the control array `ctl::referenceLinks`; element 0 is the design's own.
namespace relatedlinks {

// Unloads the link labels above index 0 and hides `ctl::referenceLinks`(0)`.
void removeLinkLabels(QWidget* strip);

}  // namespace relatedlinks
