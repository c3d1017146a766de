"""Generators of the textures, props and characters of The Waterworks."""
