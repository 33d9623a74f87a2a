// The widget library QtZirComponents.
