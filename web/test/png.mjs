// Reads an 8-bit RGB or RGBA PNG (as Chromium's screenshots are) into its pixels.
import zlib from "node:zlib";

export function decodePng(bytes) {
  const signature = "89504e470d0a1a0a";
  if (bytes.subarray(0, 8).toString("hex") !== signature) throw new Error("not a PNG");
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0)
        throw new Error(`unsupported PNG (depth ${depth}, colour type ${colour}, interlace ${interlace})`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? out[x - channels] : 0;
      const above = up[x];
      const corner = x >= channels ? up[x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += above;
      else if (filter === 3) value += (left + above) >> 1;
      else if (filter === 4) {
        const p = left + above - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - above), pc = Math.abs(p - corner);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? above : corner;
      }
      out[x] = value & 255;
    }
  }
  return { width, height, channels, pixels };
}

// How much of a picture is something: the share of pixels that differ clearly from the most
// common colour, and the number of distinct colours (quantised to 4 bits a channel).
export function pictureContent({ width, height, channels, pixels }) {
  const counts = new Map();
  const keys = new Uint16Array(width * height);
  for (let i = 0; i < width * height; ++i) {
    const r = pixels[i * channels] >> 4, g = pixels[i * channels + 1] >> 4, b = pixels[i * channels + 2] >> 4;
    const key = (r << 8) | (g << 4) | b;
    keys[i] = key;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let commonest = 0, most = 0;
  for (const [key, count] of counts) if (count > most) { most = count; commonest = key; }
  let differing = 0;
  for (const key of keys) if (key !== commonest) ++differing;
  return { colours: counts.size, differingShare: differing / (width * height) };
}
