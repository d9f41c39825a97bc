/**
 * A function cannot travel to the PDF worker. The page callbacks of a document (its footers)
 * are made by a few named makers; each callback made through `revivable` remembers its maker's
 * name and arguments, and the worker makes it again from them.
 */
export interface CallbackRecipe {
  maker: string;
  args: unknown[];
}

const recipes = new WeakMap<object, CallbackRecipe>();

export function revivable<Args extends unknown[], Made extends object>(
  maker: string,
  make: (...args: Args) => Made,
): (...args: Args) => Made {
  return (...args) => {
    const made = make(...args);
    recipes.set(made, { maker, args });
    return made;
  };
}

export function recipeOf(callback: object): CallbackRecipe | undefined {
  return recipes.get(callback);
}
