// The cross-promotion part of a scene: the promotion button on the main menu, the promotion
// panel shown a while after start, and the start-up of the catalogue and the remote fetch.
#pragma once

class SceneObject;

// Once at start-up, after the services are in place and before any promotion view exists:
// the catalogue from its cached copy, then the database subscription, then the remote fetch.
void StartPromotion();

// The promotion button goes on the main menu (hidden until an icon has loaded and the remote
// switch allows it); the promotion panel goes on the canvas and shows itself after a delay
// once it has a picture.
void AddPromotionViews(SceneObject& mainMenu, SceneObject& canvas);
