// Captions and the frame-rate overlay drawn on a real device.
