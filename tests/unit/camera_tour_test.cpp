// The camera tour, captions and the frame-rate overlay: timing rules.
