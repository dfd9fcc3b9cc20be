// Orbit camera rules.
